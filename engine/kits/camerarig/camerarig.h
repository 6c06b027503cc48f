#pragma once
// A camera rig: virtual cameras say where the real camera should be; the brain on the real
// camera follows the live one (the highest priority; of equals, the last enabled) after every
// frame's updates. Each virtual camera works out its state in stages, and extensions on its
// object may change the state after each stage:
//   Body      the position: the follow target plus the offset, else the virtual camera's own;
//   Aim       the rotation: towards the look-at target, else the virtual camera's own;
//   Noise     nothing yet;
//   Finalize  the state as handed to the brain.
#include <vector>

#include "engine/core/core.h"

namespace engine::camerarig {

enum class Stage { Body = 0, Aim = 1, Noise = 2, Finalize = 3 };

// Where the camera is and where it looks, as a virtual camera wants it.
struct CameraState {
  Vector3 rawPosition{0.0f};
  Quaternion rawOrientation{1, 0, 0, 0};
};

class VirtualCamera;

// Something added to a virtual camera's object that adjusts its state between stages.
class CameraRigExtension : public Behaviour {
 public:
  virtual void PostPipelineStageCallback(VirtualCamera& vcam, Stage stage, CameraState& state, float deltaTime) = 0;
};

class VirtualCamera : public Behaviour {
 public:
  int priority = 10;
  Ref<Transform> follow;
  Vector3 followOffset{0, 0, -10};
  Ref<Transform> lookAt;

  // Runs the stages (and the enabled extensions after each) and keeps the result.
  const CameraState& UpdateCameraState(float deltaTime);
  const CameraState& state() const { return state_; }

  // The live virtual camera, or null when none is enabled.
  static VirtualCamera* Live();

  void OnEnable() override;
  void OnDisable() override;

 private:
  CameraState state_;
  uint64_t enabledAt_ = 0;
};

// On the real camera: takes the live virtual camera's state every frame.
class CameraBrain : public Behaviour {
 public:
  VirtualCamera* ActiveVirtualCamera() const { return active_.get(); }
  void LateUpdate() override;

 private:
  Ref<VirtualCamera> active_;
};

}  // namespace engine::camerarig
