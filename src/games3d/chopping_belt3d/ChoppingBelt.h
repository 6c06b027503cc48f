#pragma once
// Chopping Belt: food rides a long belt under a knife; a finger held anywhere keeps the knife
// chopping, each chop cuts what lies under it in two, and the pieces tumble apart on the belt.
#include <memory>
#include <string>

#include "engine/core/core.h"
#include "minigame/helpers3d/Scene3DController.h"

namespace game::CuttingGame {
class Blade;
class ItemSpawner;
class MovingParent;
}  // namespace game::CuttingGame

namespace game::ChoppingBelt {

// The scene's frame; starts the belt's spawner. Back sends "time_spent" before "back_button".
class ChoppingBeltGameManager : public MavoCore3d::Scene3DController {
 public:
  ChoppingBeltGameManager() : Scene3DController(true) {}
  engine::Ref<CuttingGame::ItemSpawner> spawner;

 protected:
  void Start() override;
};

// Tips the two pieces of each cut away from the cut, so their faces turn up, and shakes the
// knife when it hits a stone.
class ChopFeedback : public engine::Behaviour {
 public:
  static constexpr float TipPush = 1.6f;
  engine::Ref<CuttingGame::Blade> blade;
  engine::Ref<CuttingGame::MovingParent> belt;
  // Where the tumbling pieces go: a body moved with the belt's object would be put back in
  // place every frame and sink into the belt.
  engine::Ref<engine::Transform> pieces;

  void ItemCut();
  void HardItemHit();
};

// A piece with a body, carried at the belt's speed from the moment it lands on something.
class BeltRide : public engine::Behaviour {
 public:
  static constexpr float LostBelow = -5;
  engine::Ref<CuttingGame::MovingParent> belt;
  void OnCollisionStay(const engine::Collision&) override { _touching = true; }
  void OnCollisionEnter(const engine::Collision&) override { _touching = true; }

 protected:
  void FixedUpdate() override;

 private:
  bool _touching = false;
};

// The scene's item templates, by name ("Tomato", "Stone", ...), as the scene builds them.
engine::GameObject* BuildItem(const std::string& name);

}  // namespace game::ChoppingBelt
