#pragma once
// Keeps a row of copies of a template ahead of a target: each frame the next place one step beyond
// the last copy gets a copy when the target is near enough, and the oldest copy goes once the
// target is far enough past it (at most one of each a frame). Distances are in x and y only.
// Copies have no parent; they hide while the spawner is off and go with it.
#include <deque>

#include "engine/core/core.h"

namespace game::MavoBase::GameTemplates::DrivingSingleLane {

class InfiniteObjectSpawner : public engine::Behaviour {
 public:
  engine::Prefab _objectToSpawn;
  // The first copy goes one step beyond the start position.
  engine::Vector3 _startPosition{0.0f};
  engine::Vector3 _deltaPosition{10.0f, 0.0f, 0.0f};
  engine::Ref<engine::Transform> _targetObject;
  float _distanceToSpawn = 30.0f;
  float _distanceToDestroy = 30.0f;

  void Start() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  const std::deque<engine::Ref<engine::GameObject>>& SpawnedObjects() const { return _spawnedObjects; }
  engine::Vector3 LastSpawnPosition() const { return _lastSpawnPosition; }

 private:
  void ShowCopies(bool show);
  engine::Vector3 _lastSpawnPosition{0.0f};
  std::deque<engine::Ref<engine::GameObject>> _spawnedObjects;
};

}  // namespace game::MavoBase::GameTemplates::DrivingSingleLane
