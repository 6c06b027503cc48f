#pragma once
// Keeps its object inside a rectangle, after every frame's updates.
#include "engine/core/core.h"

namespace game::MavoBase::GameTemplates::UtilityScripts {

class RestrictMovement : public engine::Behaviour {
 public:
  float MinimumX = 0, MaximumX = 0, MinimumY = 0, MaximumY = 0;
  bool UseLocalPosition = false;

  void Start() override { _selfTransform = transform(); }
  void LateUpdate() override;

 private:
  engine::Ref<engine::Transform> _selfTransform;
};

}  // namespace game::MavoBase::GameTemplates::UtilityScripts
