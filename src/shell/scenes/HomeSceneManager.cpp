/*
 * Drives the title screen and the more-apps screen: each wires its buttons in Start and leaves the
 * timed work to coroutines and tweens. On the title screen, play blocks touch, waits a second and
 * switches to the selection scene, while settings and the other buttons open pop-ups or the store
 * page. On the more-apps screen the play button stays hidden until touch is enabled; Update then
 * animates its scale on every frame, and a tap leads to the title screen.
 */
#include "shell/scenes/HomeSceneManager.h"

#include <algorithm>
#include <cmath>

#include "shell/popups/Outlinker.h"
#include "shell/popups/PopUpsManager.h"
#include "shell/navigation/CanvasPanelsManager.h"
#include "services/core/PlayerPrefsManager.h"
#include "services/core/PluginManager.h"
#include "shell/navigation/ScenesSwitcher.h"
#include "shell/navigation/SystemBackNavigator.h"
#include "ads/AdsHandler.h"
#include "services/analytics/AnalyticsHandler.h"
#include "services/audio/AudioHandler.h"
#include "engine/core/prefs.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui_tween.h"

namespace game::CookingScripts::Scenes {

using PopUps::PopUpsManager;

namespace {
void PlayClick(CommonSound sound) {
  if (auto* plugin = PluginManager::Instance()) plugin->PlaySound(sound);
}
}  // namespace

void BaseSceneManager::Start() {
  SystemBackNavigator::RegisterABackAction(engine::Action::Bind(this, &BaseSceneManager::PerformSystemBackAction));
}

// Both conditions must hold: no "Rated" key, and a count strictly above RateButtonThreshold. A
// count that was never saved is read as 0.
bool HomeSceneManager::ShouldShowRateButton() {
  return !engine::PlayerPrefs::HasKey("Rated") &&
         engine::PlayerPrefs::GetInt("TotalGameSequenceCompleted", 0) > RateButtonThreshold;
}

void HomeSceneManager::Awake() {
  // The flag works once: the return from the selection screen starts the idle animation from its
  // beginning, and clearing the flag leaves later visits unaffected.
  if (!isSelectionScreenOpened) return;
  if (homescreenAnimator) homescreenAnimator->Play(IdleAnim, 0, 0);
  isSelectionScreenOpened = false;
}

void HomeSceneManager::Start() {
  SystemBackNavigator::RegisterABackAction(engine::Action(&HomeSceneManager::OnSystemBackPressed));
  if (auto* ads = ZizuVazUdivaz::Modules::Ads::Scripts::AdsHandler::Instance()) ads->HideBannerAd();
  StartCoroutine(SettingsRoutine());
  if (_rateUsButton) {
    // The target is the centre of the parent slot. BuildHomeScene places the button 320 units to
    // the left, so it waits 3 seconds and arrives after 3.5.
    engine::tween::LocalMove(_rateUsButton->transform(), {0, 0, 0}, 0.5f)
        .SetEase(engine::Ease::OutCirc)
        .SetDelay(3.0f);
  }
  PlayerPrefsManager::SetFirstLaunchKey();

  if (_playButton) _playButton->onTap.AddListener(this, [this] { StartCoroutine(OnPlayButtonClicked()); });
  if (_settingsButton) _settingsButton->onClick.AddListener(this, [this] { OnSettingsButtonClicked(); });
  if (_moreCookingAppsButton) {
    _moreCookingAppsButton->gameObject()->SetActive(true);
    _moreCookingAppsButton->onClick.AddListener(this, [] { PopUpsManager::ShowMoreCookingAppsPopUp(); });
  }
  if (_rateUsButton) {
    // This decides whether the button can be seen at all; the slide above is set up either way.
    _rateUsButton->gameObject()->SetActive(ShouldShowRateButton());
    _rateUsButton->onTap.AddListener(this, [] { OnRateUsButtonClicked(); });
  }
}

engine::Routine HomeSceneManager::SettingsRoutine() {
  // The settings button makes room only when the strip of apps is really on screen. If the panel
  // never becomes active, the button keeps its place from the scene builder.
  co_await engine::WaitUntil([this] { return _moreAppsPanel && _moreAppsPanel->activeSelf(); });
  if (!_settingsButton) co_return;
  // The builder puts the button at x -90, so this shifts it 50 units to the left.
  if (auto* rt = _settingsButton->GetComponent<engine::RectTransform>())
    engine::tween::AnchorPosX(rt, -140, 0.5f);
}

void HomeSceneManager::OnSystemBackPressed() { PopUpsManager::ShowApplicationQuitPopUp(); }

void HomeSceneManager::OnSettingsButtonClicked() {
  PlayClick(CommonSound::PlayButtonClick);
  // The settings pop-up is handed to the parental gate as a callback, so the tap itself does not
  // open it.
  PopUpsManager::ShowParentalGatePopUp([] { PopUpsManager::ShowSettingsPopUp(); }, nullptr);
  AnalyticsHandler::LogEvent("setting_button_clicked");
}

void HomeSceneManager::OnRateUsButtonClicked() { DarazerIzod_::Scripts::Outlinker::OpenRateUsInStore(false); }

engine::Routine HomeSceneManager::OnPlayButtonClicked() {
  OnPlayButtonClick.Invoke();
  PlayClick(CommonSound::PlayButtonClick);
  // Touch is blocked before the one-second pause, so that a second tap cannot start another switch
  // during it.
  CanvasPanelsManager::BlockTouch(true);
  AnalyticsHandler::LogEvent("play_button_clicked");
  co_await engine::WaitForSeconds(1);
  ScenesSwitcher::Instance()->SwitchScene("SelectionScene", engine::LoadSceneMode::Single, false);
}

void HomeSceneManager::RepositionMoreCookingAppsButton(bool isHidden) {
  // -190 is the height the scene builder gives the button; -700 takes it 510 units further down.
  if (_moreCookingAppsButtonRect) engine::tween::AnchorPosY(_moreCookingAppsButtonRect.get(), isHidden ? -700 : -190, 0.6f);
}

}  // namespace game::CookingScripts::Scenes

namespace game {

// A triangle wave between 1.00 and 1.04 that repeats each time t grows by 0.08. With t at 0.02 the
// scale is 1.02, at 0.04 it peaks at 1.04, and at 0.06 it is back to 1.02.
float MoreAppSceneHandler::PlayButtonScale(double time, float speed) {
  double t = time * speed;
  double r = std::fmod(t, 0.08);
  return static_cast<float>(1.0 + (0.04 - std::abs(r - 0.04)));
}

void MoreAppSceneHandler::Start() {
  BaseSceneManager::Start();
  if (!_playButton) return;
  _playButton->onClick.AddListener(this, [this] {
    // The switch may take a while to replace the scene, so only the first tap is acted on.
    if (_leaving) return;
    _leaving = true;
    if (auto* plugin = PluginManager::Instance()) plugin->PlaySound(CommonSound::PlayButtonClick);
    ScenesSwitcher::Instance()->SwitchScene("HomeScene", engine::LoadSceneMode::Single, false);
  });
  // While the splash's cover fades out touch is blocked: a button shown then would swallow the
  // child's first tap, so it pops in once a tap can reach it.
  StartCoroutine(ShowPlayButton());
}

engine::Routine MoreAppSceneHandler::ShowPlayButton() {
  co_await engine::WaitUntil([] { return CanvasPanelsManager::IsTouchEnabled(); });
  // Update does nothing while this is negative. Setting it just before the button is activated
  // makes the pop start from the moment the button appears.
  _shownAt = engine::Time::time();
  if (_playButton) _playButton->gameObject()->SetActive(true);
}

void MoreAppSceneHandler::Update() {
  if (!_playButton || _shownAt < 0) return;
  // A short pop from 0.7, big enough to take a tap from its first frame.
  float grow = 0.7f + 0.3f * std::min(1.0f, static_cast<float>(engine::Time::time() - _shownAt) / 0.2f);
  // The pop and the pulse are multiplied: 0.1 seconds after showing, grow is 0.85, and a pulse of
  // 1.02 gives 0.867. From 0.2 seconds on, grow stays at 1 and only the pulse remains.
  float s = grow * PlayButtonScale(engine::Time::time(), _playBtnSpeed);
  _playButton->transform()->set_localScale({s, s, 1});
}

void MoreAppSceneHandler::OnSystemBackPressed() { CookingScripts::PopUps::PopUpsManager::ShowApplicationQuitPopUp(); }

}  // namespace game
