#pragma once
// Makes objects appear at spawn points for ever: each point on its own random timer, or one timer
// for the whole spawner that picks a random point each time. A copy is put under the spawner.
#include <vector>

#include "engine/core/core.h"

namespace game::MavoBase::GameTemplates::BasketCatchFallingObjects::Scripts {

class SimpleObjectSpawner : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::Transform>> spawnPoints;
  std::vector<engine::Prefab> objectsToSpawn;
  // Smallest and largest delay between spawns, seconds.
  engine::Vector2 spawnIntervalRange{1.0f, 2.0f};
  // Each point its own timer; false: one timer, a random point each time.
  bool spawnPointAsync = true;

  void Start() override;
  // One object at the point (a random point when null), then the next one scheduled.
  engine::GameObject* Spawn(engine::Transform* spawnPoint);

 private:
  void ScheduleSpawn(engine::Ref<engine::Transform> spawnPoint);
  float RandomDelay() const;
  bool _toldEmpty = false;
};

}  // namespace game::MavoBase::GameTemplates::BasketCatchFallingObjects::Scripts
