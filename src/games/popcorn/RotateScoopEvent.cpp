/*
 * Turns the scoop to _zAngle when its collider enters the trigger, and back to the angle read in
 * Start when it leaves. Other colliders, such as falling popcorn, are ignored.
 */
#include "games/popcorn/RotateScoopEvent.h"

#include "engine/tween/tween.h"

namespace game {

using namespace engine;

void RotateScoopEvent::Start() {
  if (_popcornScoop) _initialAngle = _popcornScoop->transform()->eulerAngles();
  _targetAngle = {0, 0, _zAngle};
}

void RotateScoopEvent::OnTriggerEnter2D(Collider2D* other) {
  if (!other || other != _popcornScoop.get()) return;
  tween::Rotate(other->transform(), _targetAngle, 0.5f);
}

void RotateScoopEvent::OnTriggerExit2D(Collider2D* other) {
  if (!other || other != _popcornScoop.get()) return;
  tween::Rotate(other->transform(), _initialAngle, 0.5f);
}

}  // namespace game
