/*
 * Turns a touch drag into an impulse on a 2D body. Update follows the first touch through press,
 * move and release; the release computes the force and sets a flag, and the next physics step
 * applies it. Touches are ignored until the start delay has passed and while the grounded flag is
 * off. A launch clears that flag, so SetIsGrounded(true) must come before another shot.
 */
#include "templates/trace_the_shape/ShootHandler.h"

#include <cmath>

namespace game::Scripts::MiniGames::TraceTheShape {

using namespace engine;

void ShootHandler::Start() { StartCoroutine(StartPlaying()); }

Routine ShootHandler::StartPlaying() {
  _camera = Camera::main();
  _body = GetComponent<Rigidbody2D>();
  co_await WaitForSeconds(StartDelay);
  _canPlay = true;
}

Vector2 ShootHandler::TouchInWorld() const {
  // Uses the camera without a check, so callers test it first.
  const Vector3 w = _camera->ScreenToWorldPoint({_touch.position.x, _touch.position.y, 0});
  return {w.x, w.y};
}

void ShootHandler::Update() {
  if (!_canPlay || !_isGrounded || Input::touchCount() == 0) return;
  _touch = Input::GetTouch(0);
  switch (_touch.phase) {
    case TouchPhase::Began:
      DragStart();
      break;
    case TouchPhase::Moved:
      // A finger already down when touches begin to count has sent no Began here, so its moves are
      // ignored until it presses anew.
      if (_pressed) Dragging();
      break;
    case TouchPhase::Ended:
      if (_pressed) DragRelease();
      break;
    default:
      break;
  }
}

void ShootHandler::DragStart() {
  _pressed = true;
  OnDragStarted.Invoke();
  if (_camera) _startPosition = TouchInWorld();
}

void ShootHandler::Dragging() {
  OnDragging.Invoke();
  if (_camera) _endPosition = TouchInWorld();
}

void ShootHandler::DragRelease() {
  _pressed = false;
  // No movement recorded: a tap does not shoot.
  if (glm::dot(_endPosition, _endPosition) < 1e-10f) return;
  const Vector2 d = _endPosition - _startPosition;
  const float length = glm::length(d);
  // A pull of almost no length gives a zero direction instead of a division by zero; the rotation
  // is then skipped and the force is zero.
  const Vector2 dir = length > 0.00001f ? d / length : Vector2{0, 0};
  // Always upwards: pulling down shoots up along the same line.
  _launchDirection = dir.y >= 0 ? dir : -dir;
  // Taking off 90 degrees makes straight up mean no rotation. A pull of (3, -4) becomes (0.6,
  // -0.8), is flipped to (-0.6, 0.8) at about 127 degrees, and turns the object by about 37.
  if (glm::length(_launchDirection) > 0)
    transform()->set_rotation(Quat::AngleAxis(std::atan2(_launchDirection.y, _launchDirection.x) * Mathf::Rad2Deg - 90.0f, {0, 0, 1}));
  _isGrounded = false;
  _isLaunched = true;
  Vector2 force = _launchDirection;
  if (glm::length(force) > _maxDrag) force = glm::normalize(force) * _maxDrag;
  _launchForce = force * _power;
  OnDragEnd.Invoke();
  _startPosition = {0, 0};
  // A zero end marks a press without movement; a leftover value would let the next plain tap
  // shoot.
  _endPosition = {0, 0};
}

void ShootHandler::FixedUpdate() {
  Rigidbody2D* body = _body.get();
  if (!body) return;
  // Takes 1 off the vertical velocity in each physics step, whatever the step's length: ten steps
  // make it 10 lower.
  if (!_isGrounded) body->set_velocity(body->velocity() + Vector2{0, -1});
  if (_isLaunched) {
    // Cleared at once so that one release gives one impulse.
    _isLaunched = false;
    _onFirstImpact = false;
    body->AddForce(_launchForce, ForceMode2D::Impulse);
    OnDragEnd.Invoke();
  }
}

void ShootHandler::StopMovement(Collision2D*) {
  if (!_onFirstImpact || !_body) return;
  _onFirstImpact = false;
  const Vector2 v = _body->velocity();
  _body->set_velocity({-v.x, 0});
}

}  // namespace game::Scripts::MiniGames::TraceTheShape
