/*
 * Each physics step checks for the finish, adjusts one motor speed from the button axis and writes
 * it to both wheel joints. After the frame's updates the wheel pictures are moved onto the physics
 * wheels and turned by the change in x. The buttons just set the axis, so a press takes effect at
 * the next physics step.
 */
#include "templates/driving_single_lane/DSLManager.h"

#include <algorithm>
#include <array>

#include "templates/helpers/RoadPieces.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace game::MavoBase::GameTemplates::DrivingSingleLane {

using namespace engine;
namespace U = MavoBase::GameTemplates::UtilityScripts;

void DSLManager::Start() {
  WheelJoint2D* rear = _rearWheelJoint.get();
  WheelJoint2D* front = _frontWheelJoint.get();
  if (!rear || !front) {
    log::Warning("DSLManager: needs both wheel joints");
    // Leaves _vehicleTransform null, which makes FixedUpdate return at once.
    return;
  }
  _rearJointMotor = rear->motor();
  _frontJointMotor = front->motor();
  _vehicleTransform = rear->transform();
}

void DSLManager::FixedUpdate() {
  Transform* vehicle = _vehicleTransform.get();
  if (!vehicle) return;
  if (!_gameOver && _endX - vehicle->position().x < 1.0f) {
    // Set before the event so completion is raised once, and so a listener that presses a button
    // finds it locked.
    _gameOver = true;
    HorizontalAxisValue = 0;
    OnGameComplete.Invoke();
  }
  CircleCollider2D* wheel = _rearWheelCollider.get();
  // Off the ground the motor speed is held as it is, whatever the button.
  if (wheel && wheel->IsTouchingLayers(_groundLayer)) {
    const float t = Time::fixedDeltaTime();
    float& s = _rearJointMotor.motorSpeed;
    if (HorizontalAxisValue > 0) {
      // Negative speed drives right. At 800 and a step of 0.02 s each step changes the speed by
      // 16, so 50 steps take it from rest to -800. With no button, the negative _deceleration
      // moves it 12 toward zero.
      s -= _acceleration * t;
    } else if (HorizontalAxisValue < 0) {
      s += _acceleration * t;
    } else if (s > 0) {
      // Runs down to rest and stays there, rather than rocking about zero.
      s = std::max(0.0f, s + _deceleration * t);
    } else if (s < 0) {
      s = std::min(0.0f, s - _deceleration * t);
    }
    s = std::clamp(s, -_maxSpeed, _maxSpeed);
  }
  // The front wheel takes the rear's whole motor, so its own settings from Start are replaced.
  _frontJointMotor = _rearJointMotor;
  if (WheelJoint2D* rear = _rearWheelJoint.get()) rear->set_motor(_rearJointMotor);
  if (WheelJoint2D* front = _frontWheelJoint.get()) front->set_motor(_frontJointMotor);
}

void DSLManager::LateUpdate() {
  const std::array<std::pair<Transform*, Transform*>, 2> pairs = {
      std::pair{_rearWheelGraphics.get(), _rearWheel.get()}, std::pair{_frontWheelGraphics.get(), _frontWheel.get()}};
  for (auto [picture, wheel] : pairs)
    if (picture && wheel) picture->set_position(wheel->position());
  Transform* rear = _rearWheelGraphics.get();
  if (!rear) return;
  const float x = rear->position().x;
  // The first frame has no earlier x to measure from; spinning then would turn the wheels by their
  // starting position.
  if (_lastXSet) {
    const std::array<Ref<Transform>, 2> pictures = {_rearWheelGraphics, _frontWheelGraphics};
    U::SpinWheels(pictures, x - _lastX);
  }
  _lastX = x;
  _lastXSet = true;
}

void DSLManager::MoveRight() {
  if (!_gameOver) HorizontalAxisValue = 1;
}

void DSLManager::MoveLeft() {
  if (!_gameOver) HorizontalAxisValue = -1;
}

void DSLManager::Stop() { HorizontalAxisValue = 0; }

}  // namespace game::MavoBase::GameTemplates::DrivingSingleLane
