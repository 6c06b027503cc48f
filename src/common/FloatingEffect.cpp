/*
 * Drives three bobbing components from one sine formula. Each stores its resting position at wake,
 * then in late update writes that position back with the wave's offset added to y, so other
 * changes to the driven position are overwritten.
 */
#include "common/FloatingEffect.h"

#include <cmath>

namespace game::Orbly::GameUtils {

float FloatingOffset(float amplitude, float speed, float startTime, double t) {
  // The amplitude also shifts the phase: with amplitude 1, speed 1 and startTime 0, the object
  // begins at sin(1), about 0.84 above rest, and one cycle takes about 6.28 seconds.
  return amplitude * static_cast<float>(std::sin(startTime + amplitude + speed * t));
}

void FloatingEffect2D::Awake() {
  _targetPos = transform()->localPosition();
  _originalY = _targetPos.y;
}

void FloatingEffect2D::LateUpdate() {
  // Added to the stored resting height, not the current one, so offsets never pile up.
  _targetPos.y = _originalY + FloatingOffset(amplitude, speed, startTime, engine::Time::time());
  transform()->set_localPosition(_targetPos);
}

void FloatingEffect3D::Awake() {
  _targetPos = transform()->position();
  _originalY = _targetPos.y;
}

void FloatingEffect3D::LateUpdate() {
  _targetPos.y = _originalY + FloatingOffset(amplitude, speed, startTime, engine::Time::time());
  transform()->set_position(_targetPos);
}

void FloatingEffectUI::Awake() {
  _rectTransform = GetComponent<engine::RectTransform>();
  if (!_rectTransform) {
    engine::log::Error("FloatingEffectUI on " + gameObject()->name() + ": the RectTransform component is missing");
    return;
  }
  engine::Vector2 at = _rectTransform->anchoredPosition();
  _targetPos = {at.x, at.y, 0.0f};
  _originalY = at.y;
}

void FloatingEffectUI::LateUpdate() {
  if (!_rectTransform) return;
  _targetPos.y = _originalY + FloatingOffset(amplitude, speed, startTime, engine::Time::time());
  _rectTransform->set_anchoredPosition({_targetPos.x, _targetPos.y});
}

}  // namespace game::Orbly::GameUtils
