#pragma once
// An endless shooter: the player at the bottom fires volleys upwards while a finger holds it,
// enemies fall from above at random places, a hit takes one out and another follows. Bullets
// and enemies are recycled through two pools; nothing ends the game, scene data reacts to the
// hits and to enemies that leave the view.
#include <memory>
#include <vector>

#include "templates/vertical_shooter/BulletData.h"
#include "engine/core/core.h"
#include "engine/kits/pool.h"

namespace game::MavoBase::GameTemplates::Vertical2dShooter::Scripts {

class Vertical2dShooter_Player;

using ObjectPool = engine::Pool<engine::Ref<engine::GameObject>>;

class Vertical2dShooter_Manager : public engine::Behaviour {
 public:
  engine::Ref<Vertical2dShooter_Player> _player;
  // Each new enemy copies one of these, drawn at random; each carries a Vertical2dShooter_Enemy.
  std::vector<engine::Prefab> _enemies;
  // Enemies under way at once.
  int _maxEnemyCount = 3;
  BulletData Bullet;
  engine::Ref<engine::Transform> _bulletPoolParent;
  engine::Ref<engine::Transform> _enemyPoolParent;
  // Where an enemy waits in the pool and starts its fall from (world); above the view.
  engine::Vector3 _spawnPosition{0, 10, 0};

  // The pools of the shooter in play (one a scene); null when there is none.
  static ObjectPool* BulletPool();
  static ObjectPool* EnemyPool();
  static Vertical2dShooter_Manager* Current() { return current_.get(); }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  // Takes an enemy out of the pool after `delay` seconds and places it at a random x.
  void SpawnEnemy(float delay);

 private:
  engine::Routine SpawnRoutine(float delay);
  std::shared_ptr<ObjectPool> _bulletPool;
  std::shared_ptr<ObjectPool> _enemyPool;
  static engine::Ref<Vertical2dShooter_Manager> current_;
};

}  // namespace game::MavoBase::GameTemplates::Vertical2dShooter::Scripts
