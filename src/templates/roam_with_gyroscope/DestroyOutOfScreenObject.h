#pragma once
// Removes its object once it has left the main camera's view, looking every few seconds.
#include "engine/core/core.h"
#include "engine/render/camera.h"

namespace game::MavoBase::GameTemplates::RoamWithGyroscope::Scripts {

class DestroyOutOfScreenObject : public engine::Behaviour {
 public:
  void Start() override;
  // Scene data: seconds between two looks.
  void SetCheckInterval(float seconds) { checkInterval = seconds; }

 private:
  engine::Routine CheckRoutine();
  float checkInterval = 10;
  engine::Ref<engine::Camera> _camera;
};

}  // namespace game::MavoBase::GameTemplates::RoamWithGyroscope::Scripts
