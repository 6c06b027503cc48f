/*
 * Moves an enemy down until a bullet's OnBulletHit or the bottom of the view ends its fall. Both
 * lead to DeactivateEnemy, which takes it out of play at once and leaves the release to
 * DeactivateRoutine. The pool's release callback then asks the manager for a successor, and its
 * get callback calls Revive before the enemy falls again.
 */
#include "templates/vertical_shooter/Vertical2dShooter_Enemy.h"

#include "minigame/touch/SmallHelpers.h"
#include "engine/core/time.h"

namespace game::MavoBase::GameTemplates::Vertical2dShooter::Scripts {

using namespace engine;
using GameUtils::Scripts::SpriteRendererGroup;

void Vertical2dShooter_Enemy::Awake() {
  if (!EnemyCollider) EnemyCollider = GetComponent<Collider2D>();
  if (!EnemySpriteRenderers) {
    SpriteRendererGroup* group = GetComponent<SpriteRendererGroup>();
    if (!group) {
      group = gameObject()->AddComponent<SpriteRendererGroup>();
      // A group added here starts without renderers and has to collect them; one already on the
      // object is used as it is.
      group->PopulateSpriteRenderersWithChildren();
    }
    EnemySpriteRenderers = group;
  }
}

void Vertical2dShooter_Enemy::Start() {
  OnBulletHit.AddListener(this, [this] { DeactivateEnemy(_destroyDelay); });
}

void Vertical2dShooter_Enemy::Update() {
  if (HasTriggered) return;
  const float halfHeight = EnemyCollider ? EnemyCollider->bounds().extents.y : 0.0f;
  Transform* t = transform();
  // Adding half the collider's height lets the enemy sink fully out of sight: with a camera size
  // of 5 and a half height of 0.5 it goes below -5.5.
  if (t->position().y < -ScreenBoundsManager::CameraOrthographicSize() - halfHeight) {
    OnOutOfBounds.Invoke();
    DeactivateEnemy(0.0f);
    return;
  }
  Vector3 p = t->position();
  p.y -= _fallSpeed * Time::deltaTime();
  t->set_position(p);
}

void Vertical2dShooter_Enemy::Revive() {
  HasTriggered = false;
  if (Collider2D* c = EnemyCollider.get()) c->set_enabled(true);
  if (SpriteRendererGroup* g = EnemySpriteRenderers.get()) g->set_Enabled(true);
}

void Vertical2dShooter_Enemy::DeactivateEnemy(float delay) {
  if (HasTriggered) return;
  // Set before the wait, so Update stops the fall and further bullets ignore the enemy during the
  // delay.
  HasTriggered = true;
  if (Collider2D* c = EnemyCollider.get()) c->set_enabled(false);
  if (SpriteRendererGroup* g = EnemySpriteRenderers.get()) g->set_Enabled(false);
  StartCoroutine(DeactivateRoutine(delay));
}

Routine Vertical2dShooter_Enemy::DeactivateRoutine(float delay) {
  if (delay > 0) co_await WaitForSeconds(delay);
  // Where the next spawn takes it from.
  const Vector3 from = Vertical2dShooter_Manager::Current() ? Vertical2dShooter_Manager::Current()->_spawnPosition
                                                             : Vector3{0, 10, 0};
  std::shared_ptr<ObjectPool> pool = _enemyPool.lock();
  if (pool)
    pool->Release(Ref<GameObject>(gameObject()));
  else
    gameObject()->SetActive(false);
  // SpawnRoutine changes only x, so the height set here is where the next fall begins.
  transform()->set_position(from);
}

}  // namespace game::MavoBase::GameTemplates::Vertical2dShooter::Scripts
