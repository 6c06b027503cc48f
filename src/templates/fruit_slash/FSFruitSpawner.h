#pragma once
// Throws fruit into the slicing scene: after a first second, one fruit at a time at random
// intervals, from a random spawn point towards the direction object, spinning a little; each
// copy is gone after five seconds. The list is read at every throw, so a fruit swapped in by
// a recipe's choice is what comes next.
#include <vector>

#include "engine/core/core.h"

namespace game::MavoBase::GameTemplates::FruitSlash {

class FSFruitSpawner : public engine::Behaviour {
 public:
  std::vector<engine::Prefab> fruitTemplates;
  std::vector<engine::Ref<engine::Transform>> spawnPoints;
  engine::Ref<engine::Transform> direction;
  float minDelay = 0.1f;
  float maxDelay = 1.0f;
  float startForce = 13.0f;

  static constexpr float FirstDelay = 1.0f;
  static constexpr float Lifetime = 5.0f;

  void Start() override;
  // One throw now; null when there is nothing to throw or nowhere to throw it from.
  engine::GameObject* SpawnOne();

 private:
  engine::Routine SpawnRoutine();
  bool _toldEmpty = false;
};

}  // namespace game::MavoBase::GameTemplates::FruitSlash
