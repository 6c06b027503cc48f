/*
 * Works out one uniform scale in a coroutine started by Awake, measuring the box collider first if
 * asked, then has an AnchorToSide on the same object place itself.
 */
#include "templates/helpers/AutoScale.h"

#include <algorithm>

#include "templates/helpers/AnchorToSide.h"
#include "templates/helpers/ScreenExtents.h"

namespace game::MavoBase::GameTemplates::UtilityScripts {

void AutoScale::Awake() { StartCoroutine(ScaleRoutine()); }

// A size of (2, 4) on a (10, 10) screen fits at 5 and 2.5; a match of 0.5 gives 3.75, and a
// percent of 0.2, a plain factor, gives 0.75. A zero size counts as a fit of 0.
float AutoScale::ScaleFor(engine::Vector2 screen) const {
  float w = _size.x != 0 ? screen.x / _size.x : 0;
  float h = _size.y != 0 ? screen.y / _size.y : 0;
  float s = w + (h - w) * std::clamp(_matchWidthOrHeight, 0.0f, 1.0f);
  s *= _scalePercent;
  // Clamped as min-then-max so that crossed limits still give a value.
  return std::min(std::max(s, _minScale), _maxScale);
}

engine::Routine AutoScale::ScaleRoutine() {
  if (_getSizeFromBoxCollider && _boxCollider) {
    transform()->set_localScale({1, 1, 1});
    // The collider's bounds are read a frame after the scale is set to 1, so they give the
    // unscaled size.
    co_await engine::WaitNextFrame();
    if (_boxCollider) {
      engine::Vector3 e = _boxCollider->bounds().extents;
      _size = {e.x * 2, e.y * 2};
    }
  }
  _scaleValue = ScaleFor(VisibleWorldSize());
  transform()->set_localScale({_scaleValue, _scaleValue, _scaleValue});
  co_await engine::WaitForSeconds(0.1f);
  if (auto* anchor = GetComponent<AnchorToSide>()) anchor->Anchor();
}

}  // namespace game::MavoBase::GameTemplates::UtilityScripts
