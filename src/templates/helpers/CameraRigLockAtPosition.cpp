/*
 * Pins the chosen axes of the rig's raw position during the Body stage; every other stage, and any
 * axis not locked, passes through with the values it came with.
 */
#include "templates/helpers/CameraRigLockAtPosition.h"

namespace game::MavoBase::GameTemplates::UtilityScripts {

void CameraRigLockAtPosition::PostPipelineStageCallback(engine::camerarig::VirtualCamera&, engine::camerarig::Stage stage,
                                                        engine::camerarig::CameraState& state, float) {
  if (stage != engine::camerarig::Stage::Body) return;
  if (LockX) state.rawPosition.x = CameraPosition.x;
  if (LockY) state.rawPosition.y = CameraPosition.y;
  if (LockZ) state.rawPosition.z = CameraPosition.z;
}

}  // namespace game::MavoBase::GameTemplates::UtilityScripts
