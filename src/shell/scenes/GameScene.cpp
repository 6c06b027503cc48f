// The game scene: the frame around a 2D game's sequence (loaded into it additively), with back
// and skip, and the next-games menu for the end.
#include "shell/scenes/GameScene.h"

#include "shell/scenes/GameSceneManager.h"
#include "shell/scenes/NextGamesMenu.h"
#include "common/UiBuild.h"
#include "engine/render/camera.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_art.h"

namespace game::DarazerIzod::Scripts {

using namespace engine;

namespace {
using UiBuild::ArtButton;
using UiBuild::Rect;
using UiBuild::Stretch;
}  // namespace

void BuildGameScene(Scene&) {
  UiBuild::MainCamera(Color(0.95f, 0.9f, 1.0f, 1));
  auto* canvasRt = UiBuild::Canvas(100);
  Transform* root = canvasRt->transform();

  auto* manager = canvasRt->gameObject()->AddComponent<GameSceneManager>();
  manager->_backButton = ArtButton("BackButton", root, {0, 1}, {20, -95}, {60, 60}, "button.back");
  manager->_backButton->GetComponent<RectTransform>()->set_pivot({0, 0.5f});
  // Clear of the house banner.
  manager->_skipMiniGameBtn = ArtButton("SkipMiniGameBtn", root, {1, 1}, {-70, -125}, {100, 100}, "button.skip");

  // The menu: a dimming panel over the game with three big game tiles, the auto-play button
  // with its timer ring, the rate button and its own back button.
  auto* menu = canvasRt->gameObject()->AddComponent<NextGamesMenu>();
  auto* panelRt = Stretch("Panel", root);
  auto* panel = panelRt->gameObject()->AddComponent<Image>();
  panel->color = Color(0.1f, 0.05f, 0.2f, 0);
  menu->_panel = panel;
  Transform* p = panelRt->transform();
  for (int i = 0; i < 3; ++i) {
    auto* tile = Rect(("NextGameButton" + std::to_string(i + 1)).c_str(), p, {0.5f, 0.5f},
                      {static_cast<float>(i - 1) * 330.0f, 40}, {280, 280});
    auto* image = tile->gameObject()->AddComponent<Image>();
    image->preserveAspect = true;
    menu->_nextGameButtons.emplace_back(tile->gameObject()->AddComponent<Button>());
  }
  // The timer ring fills behind the auto-play button.
  auto* timerRt = Rect("AutoPlayTimer", p, {0.5f, 0}, {0, 130}, {190, 190});
  auto* timer = timerRt->gameObject()->AddComponent<Image>();
  SetArt(timer, "ui.badge");
  timer->color = Color(1, 0.85f, 0.3f, 1);
  timer->type = Image::Type::Filled;
  timer->fillMethod = Image::FillMethod::Radial360;
  timer->raycastTarget = false;
  menu->_autoPlayTimer = timer;
  auto* autoPlay = ArtButton("AutoPlayButton", p, {0.5f, 0}, {0, 130}, {150, 150}, "button.next");
  menu->_autoPlayButton = autoPlay;
  menu->_rateUsButton = ArtButton("RateUsButton", p, {1, 0}, {-110, 110}, {120, 120}, "icon.star");
  auto* menuBack = ArtButton("MenuBackButton", p, {0, 1}, {20, -95}, {60, 60}, "button.back");
  menuBack->GetComponent<RectTransform>()->set_pivot({0, 0.5f});
  menuBack->onClick.AddPersistentListener(manager, &GameSceneManager::OnBackButtonClicked);
  menu->_backButton = menuBack;
}

}  // namespace game::DarazerIzod::Scripts
