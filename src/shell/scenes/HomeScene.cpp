// The title screen and the more-apps screen.
#include "shell/scenes/HomeScene.h"

#include "shell/scenes/HomeSceneManager.h"
#include "common/UiBuild.h"
#include "crosspromo/CrossPromoBuilder.h"
#include <algorithm>

#include "engine/render/art.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween.h"

namespace game::DarazerIzod::Scripts {

using namespace engine;
using namespace UiBuild;
using CookingScripts::Scenes::HomeSceneManager;
using Tappable = MavoBase::GameUtils::Scripts::Tappable;

namespace {
const Color kBrown(0.42f, 0.2f, 0.06f, 1);

// A gentle endless breathing that says "tap me".
void Breathe(Transform* t, float to, float seconds) {
  tween::Scale(t, to, seconds).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
}
}  // namespace

void BuildHomeScene(Scene&) {
  Backdrop(MainCamera(Color(1.0f, 0.86f, 0.6f, 1)), "background.home");
  auto* canvasRt = Canvas();
  Transform* canvas = canvasRt->transform();
  Label(Rect("Title", canvas, {0.5f, 1}, {0, -150}, {1000, 170})->transform(), "Let's Cook!", 96, kBrown, true);
  ArtImage("Chef", canvas, {0.5f, 0.5f}, {-400, -90}, {300, 380}, "character.chef")->raycastTarget = false;
  ArtImage("Cake", canvas, {0.5f, 0.5f}, {340, -120}, {260, 260}, "food.cake")->raycastTarget = false;

  auto* manager = canvasRt->gameObject()->AddComponent<HomeSceneManager>();
  auto* play = ArtImage("PlayButton", canvas, {0.5f, 0.5f}, {0, -70}, {280, 280}, "button.play");
  manager->_playButton = play->gameObject()->AddComponent<Tappable>();
  Breathe(play->transform(), 1.06f, 0.7f);

  manager->_settingsButton = ArtButton("SettingsButton", canvas, {1, 1}, {-90, -90}, {120, 120}, "button.settings");
  auto* more = ArtButton("MoreCookingAppsButton", canvas, {0, 1}, {110, -190}, {140, 140}, "crosspromo.apps");
  more->transition = Selectable::Transition::Scale;
  manager->_moreCookingAppsButton = more;
  manager->_moreCookingAppsButtonRect = more->GetComponent<RectTransform>();
  manager->_moreAppsPanel = CrossPromo::BuildMoreAppsStrip(canvas, 170);
  CrossPromo::BuildRemoteAppButton(canvas, {-260, 100});

  // The rate button slides in from the left edge into its slot.
  auto* slot = Rect("RateUsSlot", canvas, {0, 0}, {110, 110}, {130, 130});
  auto* rate = RectTransform::Create("RateUsButton", slot->transform());
  rate->set_sizeDelta({130, 130});
  SetArt(rate->gameObject()->AddComponent<Image>(), "icon.star");
  rate->transform()->set_localPosition({-320, 0, 0});
  manager->_rateUsButton = rate->gameObject()->AddComponent<Tappable>();
  manager->IdleAnim = "Idle";
}

void BuildMoreAppsScene(Scene&) {
  Backdrop(MainCamera(Color(0.75f, 0.88f, 1.0f, 1)), "background.selection");
  auto* canvasRt = Canvas();
  Transform* canvas = canvasRt->transform();
  Label(Rect("Title", canvas, {0.5f, 1}, {0, -100}, {1100, 170})->transform(), "More cooking fun!", 84, kBrown, true);
  auto* handler = canvasRt->gameObject()->AddComponent<MoreAppSceneHandler>();
  handler->_playButton = ArtButton("PlayButton", canvas, {0.5f, 0.5f}, {0, -40}, {280, 280}, "button.play");
  // Shown by the handler once a tap can reach it (the splash's cover is still fading out).
  handler->_playButton->gameObject()->SetActive(false);
  // The maker's apps from the cached catalogue on the left (each opens its store page); the play
  // button moves beside them, or stays in the middle when there are none.
  CrossPromo::BuildFloatingMoreApps(canvasRt, handler->_playButton->GetComponent<RectTransform>());
  CrossPromo::BuildStore(canvas, {-90, -90});
}

}  // namespace game::DarazerIzod::Scripts
