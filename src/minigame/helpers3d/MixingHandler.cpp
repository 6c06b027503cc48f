#include "minigame/helpers3d/MixingHandler.h"

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/kits/splines/splines.h"
#include "engine/render/screen.h"

namespace game::MavoCore3d::Utils {

using namespace engine;

float MixingHandler::SignedAngle(Vector2 a, Vector2 b) {
  return std::atan2(a.y * b.x - a.x * b.y, a.x * b.x + a.y * b.y) * Mathf::Rad2Deg;
}

float MixingHandler::Advance(float at, float step) {
  const float r = std::fmod(at + step, 1.0f);
  return r < 0 ? 0.99f : r;
}

void MixingHandler::Start() {
  if (ProgressBar) {
    ProgressBar->set_enabled(true);
    ProgressBar->set_speed(0);
  }
}

void MixingHandler::Update() {
  if (!ProgressBar || Duration <= 0) return;
  // The bar's own state, held at the share stirred so far; a hash of 0 would name no state and
  // leave the bar empty.
  const int state = ProgressBar->GetCurrentAnimatorStateInfo(0).fullPathHash;
  if (state != 0) ProgressBar->Play(state, 0, _timeElapsed / (1.2f * Duration));
}

void MixingHandler::OnPointerDown(PointerEventData& e) {
  if (!_isMovable) return;
  _lastPosition = e.position;
  PointerDownEvent.Invoke();
}

void MixingHandler::OnDrag(PointerEventData& e) {
  if (!_isMovable) return;
  const Vector2 centre(static_cast<float>(Screen::width()) * 0.5f, static_cast<float>(Screen::height()) * 0.5f);
  const float before = _total;
  _total += SignedAngle(_lastPosition - centre, e.position - centre);
  _direction = _total > before ? 1 : -1;
  _lastPosition = e.position;
  const float dt = Time::deltaTime();
  _relativeDistance = Advance(_relativeDistance, dt * Speed * static_cast<float>(_direction));
  if (ObjectToMove && Spline) {
    ObjectToMove->set_position(Spline->GetPositionAtRelative(_relativeDistance));
    // The tangent comes in the path's own space; the object faces along it in the world.
    const Vector3 tangent = Spline->transform()->TransformDirection(
        Spline->GetTangentAtDistance(_relativeDistance * Spline->length()));
    if (glm::length(tangent) > 1e-5f) ObjectToMove->set_rotation(Quat::LookRotation(tangent));
  }
  _timeElapsed += dt;
  if (_direction > 0)
    ClockWiseMoveEvent.Invoke();
  else
    AntiClockWiseMoveEvent.Invoke();
}

void MixingHandler::OnPointerUp(PointerEventData&) {
  if (!_isMovable) return;
  PointerUpEvent.Invoke();
  // Frame times summed in floats fall a hair short of a whole second of stirring.
  if (_timeElapsed + 1e-4f >= Duration) {
    CompleteEvent.Invoke();
    _isMovable = false;
  }
}

}  // namespace game::MavoCore3d::Utils
