#pragma once
// A side-view drive on physics: two wheels on wheel joints, both driven by one motor speed that
// the left and right buttons change while the rear wheel is on the ground. The drive completes
// within one unit of the finish x; after that the buttons do nothing and the motor runs down.
#include "engine/core/core.h"
#include "engine/physics2d/physics2d.h"

namespace game::MavoBase::GameTemplates::DrivingSingleLane {

class DSLManager : public engine::Behaviour {
 public:
  // The object carrying the rear joint is the vehicle.
  engine::Ref<engine::WheelJoint2D> _rearWheelJoint, _frontWheelJoint;
  engine::Ref<engine::Transform> _rearWheel, _frontWheel;
  engine::Ref<engine::CircleCollider2D> _rearWheelCollider;
  // The wheel pictures: kept on the physics wheels and turned by the distance driven.
  engine::Ref<engine::Transform> _rearWheelGraphics, _frontWheelGraphics;
  // Motor speed change a second (degrees a second) with a button held, and without one.
  float _acceleration = 800.0f;
  float _deceleration = -600.0f;
  float _maxSpeed = 800.0f;
  int _groundLayer = engine::Physics2D::AllLayers;
  // -1 left button, 0 none, 1 right button.
  int HorizontalAxisValue = 0;
  float _endX = 100.0f;
  engine::Event<> OnGameComplete;

  void Start() override;
  void FixedUpdate() override;
  void LateUpdate() override;

  void MoveRight();
  void MoveLeft();
  void Stop();

  float MotorSpeed() const { return _rearJointMotor.motorSpeed; }
  bool GameOver() const { return _gameOver; }
  engine::Transform* Vehicle() const { return _vehicleTransform.get(); }

 private:
  engine::JointMotor2D _rearJointMotor, _frontJointMotor;
  float _lastX = 0.0f;
  bool _lastXSet = false;
  bool _gameOver = false;
  engine::Ref<engine::Transform> _vehicleTransform;
};

}  // namespace game::MavoBase::GameTemplates::DrivingSingleLane
