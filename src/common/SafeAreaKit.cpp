/*
 * Two kinds of safe-area fitter that poll each frame and act when the safe rectangle differs from
 * the last one seen. SafeAxisArea turns the rectangle into anchor fractions along one axis, while
 * DirectionalSafeArea converts one side's inset from pixels to canvas units and adds it to the
 * panel's original size. Both do nothing without a RectTransform.
 */
#include "common/SafeAreaKit.h"

#include "engine/render/screen.h"
#include "engine/ui/canvas.h"

namespace game {

namespace {
// Floats, so that the divisions by these sizes keep their fractions.
engine::Vector2 ScreenSize() {
  return {static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
}
}  // namespace

// --- SafeHeightArea, SafeWidthArea ---

engine::Rect SafeAxisArea::GetSafeArea() { return engine::Screen::safeArea(); }

void SafeAxisArea::Awake() {
  _panel = GetComponent<engine::RectTransform>();
  Refresh();
}

void SafeAxisArea::Refresh() {
  if (!_panel) return;
  if (engine::Rect r = GetSafeArea(); r != _lastSafeArea) ApplySafeArea(r);
  // Sent on every refresh, changed or not, so a listener that joins late gets the value at the
  // next frame.
  if (OnBottomMarginChanged.listenerCount() > 0) OnBottomMarginChanged.Invoke(_bottomMargin);
}

void SafeAxisArea::ApplySafeArea(engine::Rect r) {
  _lastSafeArea = r;
  engine::Vector2 screen = ScreenSize();
  if (screen.x <= 0 || screen.y <= 0) return;
  engine::Vector2 min = _panel->anchorMin(), max = _panel->anchorMax();
  if (vertical_) {
    // For y=60 and height=2280 on a screen 2400 high, the anchors become 0.025 and 0.975.
    min.y = r.y / screen.y;
    max.y = (r.y + r.height) / screen.y;
  } else {
    min.x = r.x / screen.x;
    max.x = (r.x + r.width) / screen.x;
  }
  _panel->set_anchorMin(min);
  _panel->set_anchorMax(max);
  // In screen pixels, not canvas units, and set for the horizontal fitter too.
  _bottomMargin = r.y;
  if (logs_)
    engine::log::Info(engine::Format("New safe area applied to {0}: x={1}, y={2}, w={3}, h={4} on full extents w={5}, h={6}",
                                     gameObject()->name(), r.x, r.y, r.width, r.height, static_cast<int>(screen.x),
                                     static_cast<int>(screen.y)));
}

// --- DirectionalSafeArea ---

engine::Rect DirectionalSafeArea::GetSafeArea() { return engine::Screen::safeArea(); }

// The scale and the original size must both be known before Refresh, which builds the new size
// from them.
void DirectionalSafeArea::Awake() {
  engine::Vector2 screen = ScreenSize();
  if (auto* scaler = GetComponentInParent<engine::CanvasScaler>(true); scaler && scaler->referenceResolution.x > 0 &&
                                                                      scaler->referenceResolution.y > 0) {
    float m = scaler->matchWidthOrHeight;
    // Screen pixels per canvas unit, blended by the match value: 2400x1080 against 1280x720 gives
    // 1.875 by width and 1.5 by height, so a match of 0.5 gives 1.6875.
    _offset = (1 - m) * (screen.x / scaler->referenceResolution.x) + m * (screen.y / scaler->referenceResolution.y);
  }
  if (_offset <= 0) _offset = 1.0f;  // no screen yet: unscaled
  _panel = GetComponent<engine::RectTransform>();
  if (_panel) _orginalPanelSize = _panel->sizeDelta();
  Refresh();
}

void DirectionalSafeArea::Refresh() {
  if (!_panel) return;
  if (engine::Rect r = GetSafeArea(); r != _lastSafeArea) ApplySafeArea(r);
}

void DirectionalSafeArea::ApplySafeArea(engine::Rect r) {
  _lastSafeArea = r;
  engine::Vector2 screen = ScreenSize();
  // Starts from the size at wake, so repeated changes replace the inset instead of adding up.
  engine::Vector2 size = _orginalPanelSize;
  // The safe area's y runs up from the bottom edge: the top inset is what lies above it.
  switch (type) {
    // With a screen 2400 high, a safe area ending at 2310 and a scale of 1.5, the panel grows by
    // 90 / 1.5 = 60 units.
    case Type::Top: size.y += (screen.y - (r.y + r.height)) / _offset; break;
    case Type::Bottom: size.y += r.y / _offset; break;
    case Type::Left: size.x += r.x / _offset; break;
    case Type::Right: size.x += (screen.x - (r.x + r.width)) / _offset; break;
  }
  _panel->set_sizeDelta(size);
}

}  // namespace game
