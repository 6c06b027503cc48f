/*
 * Shows the catalogue held by MoreAppsHandler as tappable icons and places the play button beside
 * a panel. CreateMoreAppIcons fills both the floating panel and the home strip. The floating panel
 * looks at the catalogue once, in Start, while the strip waits for it in a coroutine. The strip
 * then folds itself, unlocks its toggle button and bounces an arrow until the first toggle.
 */
#include "crosspromo/MoreAppsScreens.h"

#include "crosspromo/CrossPromoHooks.h"
#include "engine/core/strings.h"
#include "engine/sdk/sdk.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui_tween.h"
#include "services/analytics/AnalyticsHandler.h"
#include "services/core/PluginManager.h"

namespace game::MavoBase::MainApp::Modules::MoreApps::Scripts {

using ZizuVazUdivaz::Modules::MoreApps::MoreAppsHandler;

// Does nothing until GenerateMoreApps has created the list. New tiles are added to whatever
// `content` already holds, so a second call would show each entry twice.
void CreateMoreAppIcons(const engine::Prefab& iconTemplate, engine::Transform* content, const std::string& location) {
  auto* handler = MoreAppsHandler::Instance();
  if (!handler || !handler->GetMoreApps() || !iconTemplate || !content) return;
  for (const auto& app : *handler->GetMoreApps()) {
    engine::GameObject* icon = engine::Instantiate(iconTemplate, content);
    if (!icon) continue;
    if (auto* image = icon->GetComponent<engine::Image>()) {
      image->sprite = MoreAppsHandler::LoadSprite(app.spriteName);
      // A missing icon leaves the tile's frame, not a white square.
      if (!image->sprite) image->color = engine::Color(1, 1, 1, 0);
    }
    auto* button = icon->GetComponent<engine::Button>();
    if (!button) continue;
    // Drops listeners the copy may have brought from the template, so a tap runs only the one
    // added next.
    button->onClick.RemoveAllListeners();
    // The link and location are copied into the listener because it runs long after this loop,
    // when `app` and the caller's string may be gone.
    button->onClick.AddListener(icon, [link = app.storeLink, location] {
      if (auto* plugin = PluginManager::Instance()) plugin->PlaySound(CommonSound::ButtonClick);
      engine::log::Info(link);
      engine::sdk::UrlOpener().OpenURL(link);
      if (!location.empty()) AnalyticsHandler::LogEvent("more_apps", {{"store_link", link}, {"location", location}});
    });
  }
}

// --- floating panel ----------------------------------------------------------------------------

void FloatingMoreAppsHandler::Start() {
  // Hidden before any check, so an early return leaves no empty panel. A catalogue that becomes
  // ready after this Start does not appear here.
  if (moreAppPanel) moreAppPanel->SetActive(false);
  auto* handler = MoreAppsHandler::Instance();
  if (!handler || !handler->CanShowMoreApps) {
    engine::log::Info("More apps not ready!");
    return;
  }
  CreateMoreAppIcons(moreAppTemplate, contentTransform ? contentTransform->transform() : nullptr, "");
  if (moreAppPanel) moreAppPanel->SetActive(true);
}

// --- home strip --------------------------------------------------------------------------------

void MoreAppsScrollHandler::Start() {
  if (moreAppPanel) moreAppPanel->SetActive(false);
  if (!MoreAppsHandler::Instance()) return;
  StartCoroutine(StartRoutine());
}

engine::Routine MoreAppsScrollHandler::StartRoutine() {
  // The handler is looked up again on each test instead of being held across the wait. There is no
  // time limit: without a complete catalogue the strip stays hidden.
  co_await engine::WaitUntil([] {
    auto* h = MoreAppsHandler::Instance();
    return h && h->CanShowMoreApps && h->GetMoreApps();
  });
  CreateMoreAppIcons(moreAppTemplate, contentTransform ? contentTransform->transform() : nullptr, "home_screen_scroll");
  if (moreAppPanel) moreAppPanel->SetActive(true);
  _isExtended = true;
  if (_toggleMoreAppsSizeButton) {
    // Locked for the 3 seconds unfolded plus the 0.5 second fold, so a tap cannot start a toggle
    // while the first fold is running.
    _toggleMoreAppsSizeButton->set_interactable(false);
    _toggleMoreAppsSizeButton->onClick.AddListener(this, [this] { ToggleMoreAppsSize(); });
  }
  co_await engine::WaitForSeconds(3);
  ShrinkMoreApps();
  co_await engine::WaitForSeconds(0.5f);
  if (_toggleMoreAppsSizeButton) _toggleMoreAppsSizeButton->set_interactable(true);
  // Has to be set before ArrowRoutine starts, since its loop tests the flag at once.
  _animateArrow = true;
  StartCoroutine(ArrowRoutine());
}

engine::Routine MoreAppsScrollHandler::ArrowRoutine() {
  auto* arrow = _arrowImage ? _arrowImage->GetComponent<engine::RectTransform>() : nullptr;
  while (_animateArrow && arrow) {
    // Four loops of 0.1 seconds fill the 0.4 second wait below, and an even Yoyo count brings the
    // arrow back to where it began. With the pause, a bounce starts every 1.4 seconds or so.
    engine::tween::AnchorPosY(arrow, -10, 0.1f).SetLoops(4, engine::LoopType::Yoyo);
    co_await engine::WaitForSeconds(0.4f);
    co_await engine::WaitForSeconds(1);
  }
}

void MoreAppsScrollHandler::ToggleMoreAppsSize() {
  // Nothing sets this again after StartRoutine, so the first toggle ends the bouncing for good; a
  // bounce already under way still finishes.
  _animateArrow = false;
  if (_isExtended)
    ShrinkMoreApps();
  else
    ExtendMoreApps();
}

void MoreAppsScrollHandler::ShrinkMoreApps() {
  if (_arrowImage) _arrowImage->sprite = _downArrow;
  if (_bg) {
    // The default folded offset of 207.5 is half of the 415 taken off the height. With vertically
    // stretched anchors and a centred pivot, the top edge therefore stays in place while the
    // bottom edge rises.
    engine::tween::AnchorPos(_bg.get(), _initialAnchorPosition, 0.5f);
    engine::tween::Size(_bg.get(), _initialSizeDelta, 0.5f);
  }
  _isExtended = false;
  // Sent as the tweens begin, so listeners hear of the new state about half a second before `_bg`
  // reaches its size.
  OnToggleMoreAppSize.Invoke(false);
}

void MoreAppsScrollHandler::ExtendMoreApps() {
  if (_arrowImage) _arrowImage->sprite = _upArrow;
  if (_bg) {
    engine::tween::AnchorPos(_bg.get(), _extendedAnchorPosition, 0.5f);
    engine::tween::Size(_bg.get(), _extendedSizeDelta, 0.5f);
  }
  _isExtended = true;
  OnToggleMoreAppSize.Invoke(true);
}

// --- more-apps scene ---------------------------------------------------------------------------

MoreAppsScreenHandler::Layout MoreAppsScreenHandler::PlayButtonLayout(float W, float H, float panelX, float panelWidth) {
  // `free` is the width right of the panel, and x is the distance from the canvas centre to the
  // centre of that space. For a 1280 x 720 canvas and a panel at 40, 300 wide, free is 940, more
  // than the height, so side is 360 and x is 170. A panel 640 wide leaves 600, so side is 400 and
  // x is 340.
  float free = W - panelX - panelWidth;
  float side = free > H ? H / 2 : 2 * free / 3;
  return {side, (W - free) / 2};
}

void MoreAppsScreenHandler::Start() {
  if (!canvas || !moreAppsPanel || !playButton) return;
  // Without icons the panel stays hidden and the play button keeps its place in the middle.
  if (!moreAppsPanel->gameObject()->activeInHierarchy()) return;
  float W = canvas->rect().width, H = canvas->rect().height;
  float X = moreAppsPanel->anchoredPosition().x, P = moreAppsPanel->rect().width;
  engine::log::Info(engine::Format("screen width: {0}, position: {1}, width: {2}", W, X, P));
  Layout l = PlayButtonLayout(W, H, X, P);
  playButton->set_sizeDelta({l.side, l.side});
  playButton->set_anchoredPosition({l.x, 0});
}

void MoreAppsScreenHandler::GoToHomeScreen() {
  if (auto* plugin = PluginManager::Instance()) plugin->PlaySound(CommonSound::ButtonClick);
  CrossPromo::Hooks::CallSwitchScene("GameScene");
}

}  // namespace game::MavoBase::MainApp::Modules::MoreApps::Scripts
