/*
 * Runs endless spawn timers that each re-arm themselves: Start opens one per live point or a
 * single shared one, and every firing calls Spawn and then ScheduleSpawn with a newly drawn delay.
 */
#include "templates/basket_catch/SimpleObjectSpawner.h"

#include <algorithm>

#include "common/CollectionsExtension.h"
#include "engine/core/log.h"
#include "engine/core/random.h"

namespace game::MavoBase::GameTemplates::BasketCatchFallingObjects::Scripts {

using namespace engine;

// The bounds may be given in either order: (2, 1) acts like (1, 2).
float SimpleObjectSpawner::RandomDelay() const {
  return Random::Range(std::min(spawnIntervalRange.x, spawnIntervalRange.y), std::max(spawnIntervalRange.x, spawnIntervalRange.y));
}

void SimpleObjectSpawner::Start() {
  if (spawnPointAsync) {
    for (const Ref<Transform>& p : spawnPoints)
      if (p) ScheduleSpawn(p);
  } else {
    // A null point makes Spawn pick a random one at each firing.
    ScheduleSpawn(nullptr);
  }
}

void SimpleObjectSpawner::ScheduleSpawn(Ref<Transform> spawnPoint) {
  Invoke(this, [this, spawnPoint] {
    // A point gone since keeps its stream going from a random point.
    Spawn(spawnPoint.get());
    ScheduleSpawn(spawnPoint);
  }, RandomDelay());
}

// Schedules nothing itself. Returns null when there is no point or no prefab, and warns about that
// only once, since the timers would repeat it for ever.
GameObject* SimpleObjectSpawner::Spawn(Transform* spawnPoint) {
  std::vector<Transform*> points;
  for (const Ref<Transform>& p : spawnPoints)
    if (p) points.push_back(p.get());
  if (!spawnPoint && !points.empty()) spawnPoint = Orbly::GameUtils::CollectionsExtension::GetRandomElement(points);
  if (!spawnPoint || objectsToSpawn.empty()) {
    if (!_toldEmpty) log::Warning("SimpleObjectSpawner: needs a spawn point and an object to spawn");
    _toldEmpty = true;
    return nullptr;
  }
  const Prefab& what = objectsToSpawn[static_cast<size_t>(Random::Range(0, static_cast<int>(objectsToSpawn.size())))];
  GameObject* obj = Instantiate(what, spawnPoint->position(), Quat::identity());
  if (obj) obj->transform()->SetParent(transform(), true);
  return obj;
}

}  // namespace game::MavoBase::GameTemplates::BasketCatchFallingObjects::Scripts
