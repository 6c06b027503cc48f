#pragma once
// What the side-view drives share: background tiles laid again ahead once the camera has left
// them behind, wheels turned by the distance driven, and objects that keep pace with one in x
// (the camera, a score along the top).
#include <span>

#include "engine/core/core.h"

namespace game::MavoBase::GameTemplates::UtilityScripts {

// Every tile farther than `reach` from `cameraX` moves `jump` to the right. Tiles only ever move
// right: a drive goes one way. True when one moved.
bool WrapTiles(std::span<const engine::Ref<engine::Transform>> tiles, float cameraX, float reach, float jump);
// Turns each wheel about z by -distance x 90 degrees (clockwise going right).
void SpinWheels(std::span<const engine::Ref<engine::Transform>> wheels, float distance);

// Keeps its object at the target's x plus `offset`, after everything has moved in the frame; its
// own y and z stay.
class FollowX : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> target;
  float offset = 0.0f;

  void LateUpdate() override;
};

}  // namespace game::MavoBase::GameTemplates::UtilityScripts
