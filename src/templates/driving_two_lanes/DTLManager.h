#pragma once
// A side-view drive: the vehicle goes right over a wrapping background, moving between a lower and
// an upper lane, until it slows down at its end marker and the drive ends. Two controls: a tap
// switches lanes; or, held, the vehicle rises and, let go, it sinks, tilting its motor as it goes.
#include <array>

#include "engine/core/core.h"

namespace game::MavoBase::Core::GameTemplates::DrivingTwoLanes {

class DTLManager : public engine::Behaviour {
 public:
  // The vehicle; its first child is the motor (the part that changes lane and tilts).
  engine::Ref<engine::Transform> _vehicleTransform;
  std::vector<engine::Ref<engine::Transform>> _tires;
  // One background tile, Width wide; the manager lays it and two copies side by side.
  engine::Prefab _background;
  // Cruising speed (world units a second) as set; while driving, the current speed.
  float _currentSpeed = 8.0f;
  float _minY = -2.0f, _maxY = 0.0f;
  engine::Ref<engine::Transform> _endTransform;
  engine::Vector3 _endPosition{100.0f, 0.0f, 0.0f};
  bool _stopInstantlyOnGameOver = false;
  bool _useAlternateControl = false;
  // Hold control: tilt speed (degrees a second), largest tilt, vertical speed per current speed.
  float _angleChange = 60.0f;
  float _maxAngle = 15.0f;
  float _ySpeedMultiplier = 0.5f;
  engine::Event<> OnPickObject, OnHitObject, OnGameOver;

  static constexpr float Width = 25.6f;
  static constexpr float EaseDuration = 0.5f;
  // A tile this far from the camera is behind it and jumps three widths ahead.
  static constexpr float WrapDistance = 50.2f;
  static constexpr float EndDistance = 10.0f;

  void Awake() override;
  void Start() override;
  void Update() override;

  void OnTap();
  void OnPointerDown();
  void OnPointerUp();
  void StartVehicle();
  void StopVehicle(float endPosition, bool gameOver);

  float CurrentSpeed() const { return _currentSpeed; }
  float CruisingSpeed() const { return _currentSpeedBackup; }
  bool IsInBottomLane() const { return _isInBottomLane; }
  bool AcceptsInput() const { return _acceptInput && !_carStopped; }
  bool CarStopped() const { return _carStopped; }
  engine::Transform* Motor() const { return _motor.get(); }
  const std::array<engine::Ref<engine::Transform>, 3>& Backgrounds() const { return _backgrounds; }

 private:
  engine::Routine StartRoutine();
  engine::Routine SlowDown(float endPosition, bool gameOver);
  void HoldControl(float dt);

  std::array<engine::Ref<engine::Transform>, 3> _backgrounds;
  engine::Ref<engine::Transform> _mainCameraTransform;
  engine::Ref<engine::Transform> _thisTransform;
  engine::Ref<engine::Transform> _motor;
  bool _isInBottomLane = false;
  bool _acceptInput = true;
  bool _carStopped = false;
  float _currentSpeedBackup = 0.0f;
  bool _moveUp = false, _moveDown = false;
  float _yChange = 0.0f;
  engine::Coroutine _slowDown;
};

}  // namespace game::MavoBase::Core::GameTemplates::DrivingTwoLanes
