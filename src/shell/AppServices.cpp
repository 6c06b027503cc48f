/*
 * Wires the shell together and builds its app-wide objects. InstallShellHooks fills the function
 * slots that lead to navigation, pop-ups and ads. BuildAppServices creates the audio objects, the
 * start-up modules, the ad viewers, the back navigator, the touch blocker and the scene switcher,
 * in an order where each object exists before another is given a pointer to it. Builders
 * registered through AddAppWideBuilder run at its end, so they have to be registered before then.
 */
#include "shell/AppServices.h"

#include "services/core/AppSettings.h"
#include "shell/navigation/CanvasPanelsManager.h"
#include "services/core/PluginManager.h"
#include "shell/navigation/SystemBackNavigator.h"
#include "ads/AdMobInitializer.h"
#include "ads/ConsentFormInitializer.h"
#include "services/initializer/modules/FirebaseModuleInitializer.h"
#include "ads/IronSourceInitializer.h"
#include "services/initializer/modules/InternetConnectivityInitializer.h"
#include "services/initializer/TheInitializer.h"
#include "common/LabelAssetsHelper.h"
#include "ads/AdsHandler.h"
#include "ads/HouseAdsBuilder.h"
#include "services/analytics/AppUsageDataHandler.h"
#include "engine/audio/audio.h"
#include "engine/input/event_system.h"
#include "engine/render/screen.h"
#include "engine/ui/ui.h"
#include "shell/navigation/ScenesSwitcher.h"
#include "shell/navigation/Transitions.h"
#include "shell/popups/PopUpsManager.h"
#include "shell/popups/RateUsPopUp.h"
#include "shell/scenes/GameDataManager.h"
#include "crosspromo/CrossPromoHooks.h"

namespace game {

using namespace engine;

namespace {
// A function-local static is created on first use, so a builder can be registered even from
// another file's static initialiser, whatever order those run in.
std::vector<std::function<void()>>& AppWideBuilders() {
  static std::vector<std::function<void()>> builders;
  return builders;
}
}  // namespace

void AddAppWideBuilder(std::function<void()> builder) { AppWideBuilders().push_back(std::move(builder)); }

// The hooks that need an instance look it up on each call, so they can be installed before the
// objects exist; a call made without one does nothing.
void InstallShellHooks() {
  using Ads = ZizuVazUdivaz::Modules::Ads::Scripts::AdsHandler;
  using CookingScripts::PopUps::PopUpsManager;
  ShellHooks::ShowTransition = [](LoadingTransitionType type) {
    if (auto* switcher = ScenesSwitcher::Instance()) switcher->ShowTransition(type);
  };
  ShellHooks::HideTransition = [] {
    if (auto* switcher = ScenesSwitcher::Instance()) switcher->HideTransition();
  };
  ShellHooks::ShowingRateUsPopUp = [] { return PopUpsManager::ShowingRateUsPopUp; };
  ShellHooks::ShowScreenshotSavedPopUp = [](const std::string& imageName) { PopUpsManager::ShowScreenshotSavedPopUp(imageName); };
  ShellHooks::ShowScreenshotPermissionDeniedPopUp = [] { PopUpsManager::ShowScreenshotPermissionDeniedPopUp(); };
  ShellHooks::ShowBannerAd = [](bool show) {
    if (auto* ads = Ads::Instance()) {
      if (show)
        ads->ShowBannerAd();
      else
        ads->HideBannerAd();
    }
  };
  ShellHooks::ShowInterstitialAd = [] {
    if (auto* ads = Ads::Instance()) ads->ShowInterstitialAd();
  };
  ShellHooks::RegisterBackAction = [](engine::Action a) { SystemBackNavigator::RegisterABackAction(std::move(a)); };
  // The caller chooses whether an interstitial is requested; the cross-promotion hook of the same
  // name below passes false.
  ShellHooks::SwitchScene = [](const std::string& scene, bool showInterstitial) {
    if (auto* switcher = ScenesSwitcher::Instance()) switcher->SwitchScene(scene, engine::LoadSceneMode::Single, showInterstitial);
  };
  // No selected game gives an empty string, so callers need no null check.
  ShellHooks::SelectedGameName = [] {
    auto* g = DarazerIzod::Scripts::GameDataManager::SelectedGame();
    return g ? g->Name : std::string();
  };
  ShellHooks::CountGameForRating = [] { ++CookingScripts::PopUps::RateUsPopUp::RateUsCounter; };
  // Cross-promotion has its own slots, filled separately from ShellHooks; back actions from both
  // end up in the same SystemBackNavigator.
  CrossPromo::Hooks::RegisterBackAction = [](engine::Action a) { SystemBackNavigator::RegisterABackAction(std::move(a)); };
  CrossPromo::Hooks::DeregisterBackAction = [](const engine::Action& a) { SystemBackNavigator::DeregisterBackAction(a); };
  CrossPromo::Hooks::SwitchScene = [](const std::string& scene) {
    if (auto* switcher = ScenesSwitcher::Instance()) switcher->SwitchScene(scene, engine::LoadSceneMode::Single, false);
  };
}

// Call it once per run, as it does not look for objects from an earlier call. The safe area
// setting needs four numbers with a positive size: [0, 40, 1080, 1800] is applied, [0, 40, 1080]
// is logged and ignored, and an empty list is skipped silently.
void BuildAppServices(Scene&) {
  // The desktop has no notch; a setting may inject one so a run can try how scenes fit around it.
  if (const auto& safe = AppSettings::Current().safeArea; safe.size() == 4 && safe[2] > 0 && safe[3] > 0)
    Screen::SetSafeArea({safe[0], safe[1], safe[2], safe[3]});
  else if (!safe.empty())
    log::Error("App settings: safeArea needs [x, y, width, height] with a positive size; using the whole window");
  auto* plugin = GameObject::Create("PluginManager");
  // Two sources share this object and only the first is set to loop; clearing playOnAwake keeps
  // both from starting on their own.
  auto* music = plugin->AddComponent<AudioSource>();
  music->loop = true;
  music->playOnAwake = false;
  auto* effects = plugin->AddComponent<AudioSource>();
  effects->playOnAwake = false;
  plugin->AddComponent<game::PluginManager>();
  auto* audio = plugin->AddComponent<game::AudioHandler>();
  using game::CommonSound;
  audio->commonSounds = {
      {CommonSound::MainAppBgMusic, AudioClip::Load("Audio/menu_music")},
      {CommonSound::PlayButtonClick, AudioClip::Load("Audio/play_click")},
      {CommonSound::ButtonClick, AudioClip::Load("Audio/button_click")},
      {CommonSound::RightFeedback, AudioClip::Load("Audio/right_feedback")},
      {CommonSound::WrongFeedback, AudioClip::Load("Audio/wrong_feedback")},
      {CommonSound::ItemPick, AudioClip::Load("Audio/item_pick")},
      {CommonSound::InGameBGMusic, AudioClip::Load("Audio/game_music")},
      {CommonSound::Error, AudioClip::Load("Audio/error")},
  };

  // Lives with the app-wide object, so later scenes get pointer events too.
  GameObject::Create("EventSystem", plugin->transform())->AddComponent<EventSystem>();

  // The start-up queue and its modules, in the order they start.
  namespace M = game::ZizuVazUdivaz::Initializer::Modules;
  // Only the bare object is made here, to give the modules a parent; its TheInitializer component
  // is added once the modules exist.
  auto* initializer = GameObject::Create("TheInitializer", plugin->transform());
  auto* connectivity = GameObject::Create("InternetConnectivity", initializer->transform())
                           ->AddComponent<M::InternetConnectivityInitializer>();
  auto* analytics = GameObject::Create("Firebase", initializer->transform())->AddComponent<M::FirebaseModuleInitializer>();
  auto* appGroup = GameObject::Create("AppGroupDefaults", initializer->transform())
                       ->AddComponent<M::AppGroupDefaultsInitializer>();
  // The ads facade and its viewers live for the whole run; the ad modules hand the viewers over.
  namespace Ads = game::ZizuVazUdivaz::Modules::Ads::Scripts;
  auto* adsObject = GameObject::Create("AdsHandler");
  adsObject->AddComponent<Ads::AdsHandler>();
  auto* inspector = adsObject->AddComponent<Ads::AdmobInspector>();
  auto* adMobBanner = GameObject::Create("AdMobBannerAdViewer", adsObject->transform())->AddComponent<Ads::AdMobBannerAdViewer>();
  auto* adMobInterstitial =
      GameObject::Create("AdMobInterstitialAdViewer", adsObject->transform())->AddComponent<Ads::AdMobInterstitialAdViewer>();
  auto* secondBanner =
      GameObject::Create("IronSourceBannerAdViewer", adsObject->transform())->AddComponent<Ads::IronSourceBannerAdViewer>();
  auto* secondInterstitial = GameObject::Create("IronSourceInterstitialAdViewer", adsObject->transform())
                                 ->AddComponent<Ads::IronSourceInterstitialAdViewer>();
  GameObject::Create("RewardedAdViewer", adsObject->transform())->AddComponent<Ads::RewardedAdViewer>();
  BuildHouseAds();

  // Consent comes before the main network, which needs its answer.
  auto* consent = GameObject::Create("ConsentForm", initializer->transform())->AddComponent<M::ConsentFormInitializer>();
  consent->RequiresInternet = true;
  auto* adMob = GameObject::Create("AdMob", initializer->transform())->AddComponent<M::AdMobInitializer>();
  adMob->RequiresInternet = true;
  // The module is only given pointers to these viewers, whose objects sit under AdsHandler, not
  // under TheInitializer. That is why the viewers are created first.
  adMob->_adMobBannerAdViewer = adMobBanner;
  adMob->_adMobInterstitialAdViewer = adMobInterstitial;
  adMob->_admobInspector = inspector;
  auto* second = GameObject::Create("IronSource", initializer->transform())->AddComponent<M::IronSourceInitializer>();
  second->RequiresInternet = true;
  second->_ironSourceBannerAdViewer = secondBanner;
  second->_ironSourceInterstitialAdViewer = secondInterstitial;
  // This list, not the creation order above, is what the initializer receives, so a new module
  // must be added here as well. It is assigned after AddComponent returns, so the component cannot
  // count on it while being added.
  initializer->AddComponent<M::TheInitializer>()->_moduleInitializers = {connectivity, analytics, appGroup,
                                                                          consent,      adMob,     second};
  plugin->AddComponent<game::AppUsageDataHandler>();
  plugin->AddComponent<game::LabelAssetsInitHandler>();

  GameObject::Create("SystemBackNavigator")->AddComponent<game::SystemBackNavigator>();

  // The touch blocker: a full-screen, invisible raycast target on a canvas above everything.
  auto* panels = GameObject::Create("CanvasPanelsManager");
  auto* canvas = panels->AddComponent<Canvas>();
  canvas->renderMode = RenderMode::ScreenSpaceOverlay;
  canvas->set_sortingOrder(32000);
  // Without a raycaster the canvas would take no pointer events and the panel would block nothing.
  panels->AddComponent<GraphicRaycaster>();
  auto* blocker = RectTransform::Create("TouchBlockHandler", panels->transform())->gameObject();
  RectTransform* panelRect = RectTransform::Create("TouchBlockPanel", blocker->transform());
  // Anchors at opposite corners with a zero sizeDelta make the panel follow its parent's
  // rectangle, whatever its size.
  panelRect->set_anchorMin({0, 0});
  panelRect->set_anchorMax({1, 1});
  panelRect->set_sizeDelta({0, 0});
  auto* panelImage = panelRect->gameObject()->AddComponent<Image>();
  // A clear colour hides the panel while raycastTarget still lets it catch touches.
  panelImage->color = Color::clear();
  panelImage->raycastTarget = true;
  GameObject* panel = panelRect->gameObject();
  // The component sits on the parent and the panel is its child, so the panel can be switched off
  // without deactivating the component's own object.
  auto* touchBlock = blocker->AddComponent<game::ZizuVazUdivaz::TouchBlockHandler>();
  touchBlock->_touchBlockPanel = panel;
  panels->AddComponent<game::CanvasPanelsManager>()->_touchBlockHandler = touchBlock;

  BuildScenesSwitcher();
  // Runs last and in registration order, so a builder can rely on the objects made above. The list
  // is not emptied, so a second call would run each builder again.
  for (const auto& build : AppWideBuilders()) build();
}

}  // namespace game
