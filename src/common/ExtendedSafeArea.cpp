/*
 * Fits a panel to the safe area by polling: wake and each frame compare the screen's current safe
 * rectangle with the last one taken, and a difference rewrites the panel's anchors as fractions of
 * the screen. If wake finds no RectTransform, it logs an error and the frame updates do nothing.
 */
#include "common/ExtendedSafeArea.h"

#include "engine/render/screen.h"

namespace game::Orbly::GameUtils {

void ExtendedSafeArea::Awake() {
  _panel = GetComponent<engine::RectTransform>();
  if (!_panel) {
    engine::log::Error("ExtendedSafeArea on " + gameObject()->name() + ": the RectTransform component is missing");
    return;
  }
  Refresh();
}

void ExtendedSafeArea::Update() {
  if (_panel) Refresh();
}

void ExtendedSafeArea::Refresh() {
  engine::Rect r = engine::Screen::safeArea();
  if (r != _lastSafeArea) ApplySafeArea(r);
}

void ExtendedSafeArea::ApplySafeArea(engine::Rect r) {
  _lastSafeArea = r;
  float w = static_cast<float>(engine::Screen::width());
  float h = static_cast<float>(engine::Screen::height());
  if (w <= 0 || h <= 0) return;  // no screen yet: nothing to fit into
  engine::Vector2 min = _panel->anchorMin(), max = _panel->anchorMax();
  // FullScreen passes both this test and the next one; the axis that is not fitted keeps the
  // anchors it had.
  if (safeAreaType != SafeAreaType::Height) {
    // For x=120 and width=2160 on a screen 2400 wide, the anchors become 0.05 and 0.95.
    min.x = r.x / w;
    max.x = (r.x + r.width) / w;
  }
  if (safeAreaType != SafeAreaType::Width) {
    min.y = r.y / h;
    max.y = (r.y + r.height) / h;
  }
  _panel->set_anchorMin(min);
  _panel->set_anchorMax(max);
  engine::log::Info(engine::Format("New safe area applied to {0}: x={1}, y={2}, w={3}, h={4} on full extents w={5}, h={6}",
                                   gameObject()->name(), r.x, r.y, r.width, r.height, static_cast<int>(w),
                                   static_cast<int>(h)));
}

}  // namespace game::Orbly::GameUtils
