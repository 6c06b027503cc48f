#pragma once
// A camera rig extension that holds chosen axes of the camera's position at fixed coordinates,
// whatever its follow target does.
#include "engine/kits/camerarig/camerarig.h"

namespace game::MavoBase::GameTemplates::UtilityScripts {

class CameraRigLockAtPosition : public engine::camerarig::CameraRigExtension {
 public:
  bool LockX = false;
  bool LockY = false;
  bool LockZ = false;
  engine::Vector3 CameraPosition{0.0f};

  void PostPipelineStageCallback(engine::camerarig::VirtualCamera& vcam, engine::camerarig::Stage stage,
                                 engine::camerarig::CameraState& state, float deltaTime) override;
};

}  // namespace game::MavoBase::GameTemplates::UtilityScripts
