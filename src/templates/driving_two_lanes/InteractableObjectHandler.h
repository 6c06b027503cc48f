#pragma once
// Lays out the road objects at start: `_count` copies of its templates in turn, one every
// `_deltaX` from `_startX`, each in the lower or the upper lane at random; all pickups or all
// obstacles.
#include <vector>

#include "engine/core/core.h"
#include "engine/physics2d/collider2d.h"
#include "minigame/touch/SpriteRendererGroup.h"
#include "templates/driving_two_lanes/InteractableObject.h"

namespace game::MavoBase::Core::GameTemplates::DrivingTwoLanes {

class DTLManager;

class InteractableObjectHandler : public engine::Behaviour {
 public:
  std::vector<engine::Prefab> _interactableObjectTemplates;
  float _startX = 10.0f;
  float _deltaX = 10.0f;
  float _minY = -2.0f, _maxY = 0.0f;
  int _count = 0;
  bool _isPickable = true;
  engine::Ref<DTLManager> _manager;
  // The vehicle's contact area: an object whose box collider the road objects test against.
  engine::Ref<engine::GameObject> _vehicleInteractable;
  engine::Ref<GameUtils::Scripts::SpriteRendererGroup> _vehicleSpriteRendererGroup;

  void Start() override;
  const std::vector<engine::Ref<InteractableObject>>& Objects() const { return _objects; }

 private:
  std::vector<engine::Ref<InteractableObject>> _objects;
};

}  // namespace game::MavoBase::Core::GameTemplates::DrivingTwoLanes
