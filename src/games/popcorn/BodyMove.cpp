/*
 * Drags a physics body after the first finger. A press sets a flag that FixedUpdate reads; while
 * it is set, each physics step turns the touch into a world point, lets Towards adjust or refuse
 * it, and restarts the body's move.
 */
#include "games/popcorn/BodyMove.h"

#include "engine/input/input.h"
#include "engine/tween/tween.h"

namespace game {

using namespace engine;

std::optional<Vector2> HeldTouchPoint(Camera* camera) {
  if (Input::touchCount() == 0 || !camera) return std::nullopt;
  const Touch t = Input::GetTouch(0);
  if (t.phase != TouchPhase::Moved && t.phase != TouchPhase::Stationary) return std::nullopt;
  const Vector3 w = camera->ScreenToWorldPoint({t.position.x, t.position.y, 0});
  return Vector2(w.x, w.y);
}

void MoveBodyTowards(Rigidbody2D* body, Vector2 to) {
  if (!body) return;
  // A held body gets a new move every physics step, so the last one must end first or both would
  // pull at it.
  tween::Kill(body);
  Ref<Rigidbody2D> ref(body);
  tween::To<Vector2>(
      body, [ref] { return ref ? ref->position() : Vector2(0.0f); },
      [ref](Vector2 p) {
        if (ref) ref->MovePosition(p);
      },
      to, kHeldBodySpeed)
      .SetSpeedBased();
}

void HeldBody::Start() { _mainCamera = engine::Camera::main(); }
void HeldBody::OnPointerDown(PointerEventData&) { _moveScoop = true; }
void HeldBody::OnPointerUp(PointerEventData&) { _moveScoop = false; }

void HeldBody::FixedUpdate() {
  if (!_moveScoop) return;
  const auto p = HeldTouchPoint(_mainCamera ? _mainCamera.get() : Camera::main());
  if (!p) return;
  if (const auto to = Towards(*p)) MoveBodyTowards(Body(), *to);
}

}  // namespace game
