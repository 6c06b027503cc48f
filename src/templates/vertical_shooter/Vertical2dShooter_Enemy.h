#pragma once
// An enemy of the shooter: falls at a steady speed until a bullet hits it or it has left the
// bottom of the view, then goes back to its pool (and the manager sends another).
#include <memory>

#include "templates/vertical_shooter/Vertical2dShooter_Manager.h"
#include "minigame/touch/SpriteRendererGroup.h"
#include "engine/physics2d/collider2d.h"

namespace game::MavoBase::GameTemplates::Vertical2dShooter::Scripts {

class Vertical2dShooter_Enemy : public engine::Behaviour {
 public:
  // World units a second.
  float _fallSpeed = 2.0f;
  // Seconds between a hit and the enemy's return to the pool.
  float _destroyDelay = 0.5f;
  engine::Event<> OnBulletHit;
  engine::Event<> OnOutOfBounds;
  // On its way back to the pool: no collider, sprites hidden.
  bool HasTriggered = false;
  engine::Ref<GameUtils::Scripts::SpriteRendererGroup> EnemySpriteRenderers;
  engine::Ref<engine::Collider2D> EnemyCollider;

  void SetEnemyPool(std::weak_ptr<ObjectPool> pool) { _enemyPool = std::move(pool); }
  void Awake() override;
  void Start() override;
  void Update() override;
  // Out of play now, back to the pool after `delay`; nothing when already on its way.
  void DeactivateEnemy(float delay);
  // Back in play: collider and sprites on.
  void Revive();

 private:
  engine::Routine DeactivateRoutine(float delay);
  std::weak_ptr<ObjectPool> _enemyPool;
};

}  // namespace game::MavoBase::GameTemplates::Vertical2dShooter::Scripts
