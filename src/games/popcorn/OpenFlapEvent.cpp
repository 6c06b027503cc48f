#include "games/popcorn/OpenFlapEvent.h"

#include "engine/tween/tween.h"

namespace game {

using namespace engine;

void OpenFlapEvent::Start() {
  if (_flapPivot) _initialAngle = _flapPivot->eulerAngles();
  _targetAngle = {0, 0, -45};
}

void OpenFlapEvent::OnTriggerEnter2D(Collider2D* other) {
  if (!other || other != _popcornScoop.get() || !_flapPivot) return;
  tween::Kill(_flapPivot.get());
  tween::Rotate(_flapPivot.get(), _targetAngle, 0.5f);
}

void OpenFlapEvent::OnTriggerExit2D(Collider2D* other) {
  if (!other || other != _popcornScoop.get() || !_flapPivot) return;
  // Killed by the next entry, so a scoop back within 2 s keeps the flap open.
  tween::Kill(_flapPivot.get());
  tween::Rotate(_flapPivot.get(), _initialAngle, 0.5f).SetDelay(2.0f);
}

}  // namespace game
