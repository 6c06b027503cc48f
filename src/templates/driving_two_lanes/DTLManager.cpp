/*
 * Moves the vehicle right at the current speed each frame, while the motor child alone carries the
 * lane height and tilt. Awake finds the motor, and Start's routine lays the background, saves the
 * cruising speed and sets the speed to zero, so driving begins with StartVehicle. Near the end
 * marker Update calls StopVehicle, whose coroutine lowers the speed to zero and raises the game
 * over event.
 */
#include "templates/driving_two_lanes/DTLManager.h"

#include <algorithm>
#include <cmath>

#include "templates/helpers/RoadPieces.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/tween/tween.h"

namespace game::MavoBase::Core::GameTemplates::DrivingTwoLanes {

using namespace engine;
namespace U = MavoBase::GameTemplates::UtilityScripts;

namespace {
// Local z angle read in -180..180.
float SignedAngle(float a) { return a > 180.0f ? a - 360.0f : a; }
}  // namespace

void DTLManager::Awake() {
  _thisTransform = transform();
  if (Transform* v = _vehicleTransform.get(); v && v->childCount() > 0)
    _motor = v->GetChild(0);
  else
    log::Warning("DTLManager: the vehicle needs its motor as its first child");
  // The distance between lanes: 2 for the default -2 and 0. OnTap adds or subtracts it.
  _yChange = std::abs(_maxY - _minY);
}

void DTLManager::Start() { StartCoroutine(StartRoutine()); }

Routine DTLManager::StartRoutine() {
  _backgrounds = U::LayTiles(_background, transform(), Width);
  if (Transform* end = _endTransform.get()) end->set_position(_endPosition);
  if (Camera* cam = Camera::main()) _mainCameraTransform = cam->transform();
  // Saved before the zeroing below; StartVehicle eases up to this value and SlowDown uses it as
  // its upper limit.
  _currentSpeedBackup = _currentSpeed;
  _currentSpeed = 0.0f;
  // A lane tap before the vehicle has its lane would move it the wrong way.
  if (!_useAlternateControl) _acceptInput = false;
  co_await WaitForSeconds(EaseDuration);
  // Hold control keeps the motor at its scene height and needs no lane.
  if (_useAlternateControl) co_return;
  if (Transform* motor = _motor.get()) {
    Vector3 p = motor->position();
    p.y = _minY;
    motor->set_position(p);
  }
  _isInBottomLane = true;
  _acceptInput = true;
}

void DTLManager::Update() {
  Transform* vehicle = _vehicleTransform.get();
  if (!vehicle) return;
  // Once StopVehicle has set _carStopped this no longer holds, so the slow-down is not restarted
  // each frame.
  if (!_carStopped && std::abs(_endPosition.x - vehicle->position().x) < EndDistance) {
    Transform* end = _endTransform.get();
    StopVehicle(end ? end->position().x : _endPosition.x, true);
  }
  if (Transform* cam = _mainCameraTransform.get())
    U::WrapTiles(_backgrounds, cam->position().x, WrapDistance, 3.0f * Width);
  // At a standstill there is no steering either, so holding has no effect until the vehicle moves.
  if (_currentSpeed == 0.0f) return;
  const float dt = Time::deltaTime();
  const float step = _currentSpeed * dt;
  Vector3 p = vehicle->position();
  p.x += step;
  vehicle->set_position(p);
  U::SpinWheels(_tires, step);
  if (_useAlternateControl) HoldControl(dt);
}

void DTLManager::HoldControl(float dt) {
  Transform* motor = _motor.get();
  if (!motor || (!_moveUp && !_moveDown)) return;
  // Angles arrive as 0 to 360, so 350 becomes -10; without this the clamps below would take a
  // slight downward tilt for a large upward one.
  float a = SignedAngle(motor->localEulerAngles().z);
  Vector3 p = motor->position();
  const float d = _angleChange * dt, m = _maxAngle;
  const float dy = _currentSpeed * _ySpeedMultiplier * dt;
  if (_moveUp) {
    p.y = std::clamp(p.y + dy, _minY, _maxY);
    // Below the top lane the tilt grows up to _maxAngle; at the top it returns to 0, levelling the
    // motor. With 60 degrees a second and a frame of 0.02 s it changes by 1.2. Sinking mirrors
    // this.
    a = p.y < _maxY - 0.0001f ? std::clamp(a + d, -m, m) : std::clamp(a - d, 0.0f, m);
  } else {
    p.y = std::clamp(p.y - dy, _minY, _maxY);
    a = p.y > _minY + 0.0001f ? std::clamp(a - d, -m, m) : std::clamp(a + d, -m, 0.0f);
  }
  Vector3 e = motor->localEulerAngles();
  e.z = a;
  motor->set_localEulerAngles(e);
  motor->set_position(p);
}

void DTLManager::OnTap() {
  if (!_acceptInput || _carStopped) return;
  Transform* motor = _motor.get();
  if (!motor) return;
  // Further taps are ignored until the move ends. A second one would measure its target from a
  // height between the lanes and leave the motor off both.
  _acceptInput = false;
  const float to = motor->localPosition().y + (_isInBottomLane ? _yChange : -_yChange);
  tween::LocalMoveY(motor, to, EaseDuration).SetEase(Ease::InOutSine).OnComplete([self = Ref<DTLManager>(this)] {
    if (self) self->_acceptInput = true;
  });
  // Flipped at once, so during the move it names the lane being entered.
  _isInBottomLane = !_isInBottomLane;
}

void DTLManager::OnPointerDown() {
  _moveUp = true;
  _moveDown = false;
}

// Letting go starts sinking rather than just ending the rise. Before the first press both flags
// are false and the height is kept.
void DTLManager::OnPointerUp() {
  _moveDown = true;
  _moveUp = false;
}

void DTLManager::StartVehicle() {
  // Tied to `this`, so StopVehicle can kill it without touching a lane change, which is tied to
  // the motor.
  tween::To<float>(this, [this] { return _currentSpeed; }, [this](float v) { _currentSpeed = v; }, _currentSpeedBackup,
                   EaseDuration)
      .SetEase(Ease::InSine);
  _carStopped = false;
}

void DTLManager::StopVehicle(float endPosition, bool gameOver) {
  _carStopped = true;
  // A speed tween still rising would fight the slow-down.
  tween::Kill(this);
  // An earlier slow-down would keep writing the speed toward its own end point.
  StopCoroutine(_slowDown);
  _slowDown = StartCoroutine(SlowDown(endPosition, gameOver));
}

Routine DTLManager::SlowDown(float endPosition, bool gameOver) {
  if (gameOver && _stopInstantlyOnGameOver) {
    _currentSpeed = 0.0f;
    OnGameOver.Invoke();
    co_return;
  }
  while (_currentSpeed > 0.1f) {
    Transform* vehicle = _vehicleTransform.get();
    if (!vehicle) co_return;
    // The speed equals the distance left, capped at cruising speed: at 8, a vehicle 10 units away
    // keeps 8, and 4 units away it does 4. It closes in ever more slowly, so the loop ends at 0.1
    // rather than at zero. Past the end point the clamp gives 0 and the loop ends.
    _currentSpeed = std::clamp(endPosition - vehicle->position().x, 0.0f, _currentSpeedBackup);
    co_await WaitNextFrame();
  }
  _currentSpeed = 0.0f;
  if (gameOver) OnGameOver.Invoke();
}

}  // namespace game::MavoBase::Core::GameTemplates::DrivingTwoLanes
