/*
 * Steps a spawn position along by a fixed offset as the target nears it, and queues the copies
 * oldest first, so removal looks just at the front. The queue holds Refs, and entries whose object
 * was destroyed elsewhere are dropped when they reach the front. Turning the spawner on or off
 * shows or hides the queued copies.
 */
#include "templates/driving_single_lane/InfiniteObjectSpawner.h"

#include <cmath>

#include "engine/core/log.h"

namespace game::MavoBase::GameTemplates::DrivingSingleLane {

using namespace engine;

namespace {
float Distance2D(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.y - b.y); }
}  // namespace

void InfiniteObjectSpawner::Start() {
  _lastSpawnPosition = _startPosition;
  if (!_objectToSpawn) log::Warning("InfiniteObjectSpawner: " + gameObject()->name() + " has nothing to spawn");
}

void InfiniteObjectSpawner::Update() {
  Transform* target = _targetObject.get();
  if (!target || !_objectToSpawn) return;
  const Vector3 at = target->position();
  const Vector3 next = _lastSpawnPosition + _deltaPosition;
  // With the default distances and the target at x = 0, copies go to 10 and 20; the place at 30
  // waits, as its distance is not below 30.
  if (Distance2D(at, next) < _distanceToSpawn) {
    if (GameObject* copy = Instantiate(_objectToSpawn, next, Quat::identity())) {
      // Advanced only on success, so a failed copy is tried again at the same place next frame.
      _lastSpawnPosition = next;
      _spawnedObjects.emplace_back(copy);
    }
  }
  while (!_spawnedObjects.empty() && !_spawnedObjects.front()) _spawnedObjects.pop_front();
  if (_spawnedObjects.empty()) return;
  GameObject* oldest = _spawnedObjects.front().get();
  if (Distance2D(at, oldest->transform()->position()) >= _distanceToDestroy) {
    Destroy(oldest);
    _spawnedObjects.pop_front();
  }
}

void InfiniteObjectSpawner::ShowCopies(bool show) {
  for (const Ref<GameObject>& g : _spawnedObjects)
    if (g) g->SetActive(show);
}

void InfiniteObjectSpawner::OnEnable() { ShowCopies(true); }
void InfiniteObjectSpawner::OnDisable() { ShowCopies(false); }

void InfiniteObjectSpawner::OnDestroy() {
  // The copies have no parent that would take them along, so they are destroyed one by one.
  for (const Ref<GameObject>& g : _spawnedObjects)
    if (g) Destroy(g.get());
  _spawnedObjects.clear();
}

}  // namespace game::MavoBase::GameTemplates::DrivingSingleLane
