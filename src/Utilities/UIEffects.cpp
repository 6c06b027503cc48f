/*
 * Moves things along a sine wave about a remembered rest place, and packs children into columns.
 * Both movers record their rest place once, then each frame write rest plus offset rather than
 * adding to the current position, so no drift builds up. The layout keeps no state between calls:
 * it reads the child sizes afresh and rewrites every position.
 */
#include "Utilities/UIEffects.h"

#include <cmath>
#include <vector>

namespace game {

void BalloonEffect::Start() {
  if (!_transform) _transform = transform();
  _targetPos = _transform->position();
  _initialValue = _effectType == EffectType::Horizontal ? _targetPos.x : _targetPos.y;
  // Shifts the wave by up to one second, so balloons started together do not move in step; at
  // speed 2 that is up to 2 radians of phase.
  _timeOffset = engine::Random::Range(0.0f, 1.0f);
}

void BalloonEffect::Update() {
  if (!_transform) return;
  float s = _amplitude * static_cast<float>(std::sin(_speed * (engine::Time::time() + _timeOffset)));
  engine::Vector3 at = _transform->position();
  if (_effectType == EffectType::Horizontal)
    at.x = _initialValue + s;
  else
    at.y = _initialValue + s;
  // Depth is held at its starting value, while the axis that does not sway keeps whatever other
  // code gives it.
  at.z = _targetPos.z;
  _transform->set_position(at);
}

engine::Routine UIFloatingEffect::CaptureRest() {
  // A layout may still move the element during its first frame, so the rest place is read at the
  // frame's end; until captured_ is set, Update leaves the element alone.
  co_await engine::WaitForEndOfFrame();
  if (!_rectTransform) co_return;
  engine::Vector2 at = _rectTransform->anchoredPosition();
  _targetPos = {at.x, at.y, 0.0f};
  _initialY = at.y;
  _timeOffset = engine::Random::Range(0.0f, 1.0f);
  captured_ = true;
}

void UIFloatingEffect::Update() {
  if (!captured_ || !_rectTransform) return;
  float s = _amplitude * static_cast<float>(std::sin(_speed * (engine::Time::time() + _timeOffset)));
  _rectTransform->set_anchoredPosition({_targetPos.x, _initialY + s});
}

// Coordinates run right and down from the top left corner and name each item's middle. With height
// 100, spacing 10, no padding and three 50 by 40 items, the first two sit at (25, -20) and (25,
// -70); the third would end at -140, so it opens a column at x = 60.
void HorizontalSpanLayoutGroup::UpdateLayout() {
  auto* self = GetComponent<engine::RectTransform>();
  if (!self) return;
  float height = self->rect().height;
  float x = padding.x;
  float y = -padding.y;
  bool broke = false, twoBackWide = false;
  std::vector<engine::RectTransform*> items;
  for (int i = 0; i < transform()->childCount(); ++i)
    if (auto* child = transform()->GetChild(i)->gameObject()->GetComponent<engine::RectTransform>(); child && child != self)
      items.push_back(child);
  for (size_t i = 0; i < items.size(); ++i) {
    engine::Vector2 size = items[i]->rect().size();
    if (i > 0) {
      engine::Vector2 prev = items[i - 1]->rect().size();
      // Here y is still the top of the previous item, so its height, the gap and this item's
      // height are all taken off; an item that ends exactly at the bottom edge stays in the
      // column.
      bool breaks = y - prev.y - size.y - spacing < -height;
      if (breaks) {
        // The column's width is taken from its last item, or from the one before it when that is
        // wider than tall and shares the column: 100 by 30 followed by 40 by 40 moves x on by 100,
        // not 40.
        float step = (twoBackWide && !broke && i >= 2) ? items[i - 2]->rect().width : prev.x;
        x += step + spacing;
        y = -padding.y;
      } else {
        y -= prev.y + spacing;
      }
      broke = breaks;
      // Set after the test above, so on the next pass it describes the item two places back.
      twoBackWide = prev.x > prev.y;
    }
    items[i]->set_anchoredPosition({x + size.x / 2, y - size.y / 2});
  }
  if (!items.empty()) x += items.back()->rect().width;
  self->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, x + padding.z);
}

}  // namespace game
