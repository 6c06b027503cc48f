/*
 * Builds the bullet and enemy pools and keeps enemies coming. Start schedules _maxEnemyCount
 * spawns; after that the enemy pool's release callback schedules one more for each enemy returned,
 * so the number under way holds steady without a counter. The player gets its bullet data here and
 * draws bullets through the static accessors, which go by the manager that woke last.
 */
#include "templates/vertical_shooter/Vertical2dShooter_Manager.h"

#include "minigame/touch/SmallHelpers.h"
#include "templates/vertical_shooter/Vertical2dShooter_Bullet.h"
#include "templates/vertical_shooter/Vertical2dShooter_Enemy.h"
#include "templates/vertical_shooter/Vertical2dShooter_Player.h"
#include "engine/core/log.h"
#include "engine/core/random.h"

namespace game::MavoBase::GameTemplates::Vertical2dShooter::Scripts {

using namespace engine;

Ref<Vertical2dShooter_Manager> Vertical2dShooter_Manager::current_;

// Null also between Awake and Start, when the manager is already current but has built no pools.
ObjectPool* Vertical2dShooter_Manager::BulletPool() { return current_ ? current_->_bulletPool.get() : nullptr; }
ObjectPool* Vertical2dShooter_Manager::EnemyPool() { return current_ ? current_->_enemyPool.get() : nullptr; }

void Vertical2dShooter_Manager::Awake() { current_ = this; }

void Vertical2dShooter_Manager::OnDestroy() {
  // A manager destroyed after a newer one woke must not clear the newer one's registration.
  if (current_.get() == this) current_ = nullptr;
}

void Vertical2dShooter_Manager::Start() {
  // The pool callbacks hold this Ref rather than a bare pointer, so they can tell when the manager
  // is gone and do nothing.
  Ref<Vertical2dShooter_Manager> self(this);
  _bulletPool = std::make_shared<ObjectPool>(
      [self]() -> Ref<GameObject> {
        if (!self) return {};
        Transform* parent = self->_bulletPoolParent ? self->_bulletPoolParent.get() : self->transform();
        GameObject* g = self->Bullet.BulletObject ? Instantiate(self->Bullet.BulletObject, parent) : nullptr;
        if (!g) return {};
        if (auto* bullet = g->GetComponent<Vertical2dShooter_Bullet>()) bullet->SetBulletPool(self->_bulletPool);
        return Ref<GameObject>(g);
      },
      [](Ref<GameObject>& g) {
        if (g) g->SetActive(true);
      },
      [](Ref<GameObject>& g) {
        if (g) g->SetActive(false);
      },
      [](Ref<GameObject>& g) {
        if (g) Destroy(g.get());
      },
      true, 20, Bullet.MaxCount);

  _enemyPool = std::make_shared<ObjectPool>(
      [self]() -> Ref<GameObject> {
        if (!self || self->_enemies.empty()) return {};
        // The template is drawn when an enemy is made; one reused from the pool keeps its kind.
        // The upper bound is exclusive, so three templates give index 0, 1 or 2.
        const Prefab& templ = self->_enemies[static_cast<size_t>(Random::Range(0, static_cast<int>(self->_enemies.size())))];
        Transform* parent = self->_enemyPoolParent ? self->_enemyPoolParent.get() : self->transform();
        GameObject* g = templ ? Instantiate(templ, parent) : nullptr;
        if (!g) return {};
        g->transform()->set_position(self->_spawnPosition);
        if (auto* enemy = g->GetComponent<Vertical2dShooter_Enemy>()) enemy->SetEnemyPool(self->_enemyPool);
        return Ref<GameObject>(g);
      },
      [](Ref<GameObject>& g) {
        if (!g) return;
        // Revived before activation, so the enemy becomes active with its flag cleared and its
        // collider on.
        if (auto* enemy = g->GetComponent<Vertical2dShooter_Enemy>()) enemy->Revive();
        g->SetActive(true);
      },
      [self](Ref<GameObject>& g) {
        if (g) g->SetActive(false);
        // One new enemy for each that leaves play.
        if (self) self->SpawnEnemy(Random::Range(0.0f, 1.0f));
      },
      [](Ref<GameObject>& g) {
        if (g) Destroy(g.get());
      },
      true, _maxEnemyCount, _maxEnemyCount + 1);

  if (Vertical2dShooter_Player* player = _player.get())
    player->CurrentBulletData = Bullet;
  else
    log::Warning("Vertical2dShooter_Manager: no player; nothing fires");
  if (!Bullet.BulletObject) log::Error("Vertical2dShooter_Manager: no bullet template; volleys fire nothing");
  // The bullet pool and the player's data are set by now, so firing does not depend on there being
  // enemies.
  if (_enemies.empty()) {
    log::Error("Vertical2dShooter_Manager: no enemy templates; no enemy falls");
    return;
  }
  // Random delays of up to 3 s keep the first enemies from falling side by side.
  for (int i = 0; i < _maxEnemyCount; ++i) SpawnEnemy(Random::Range(0.0f, 3.0f));
}

void Vertical2dShooter_Manager::SpawnEnemy(float delay) {
  if (gameObject()->activeInHierarchy()) StartCoroutine(SpawnRoutine(delay));
}

Routine Vertical2dShooter_Manager::SpawnRoutine(float delay) {
  co_await WaitForSeconds(delay);
  if (!_enemyPool) co_return;
  Ref<GameObject> g = _enemyPool->Get();
  if (!g) {
    log::Warning("Vertical2dShooter_Manager: an enemy template made nothing");
    co_return;
  }
  float e = 0;
  if (auto* enemy = g->GetComponent<Vertical2dShooter_Enemy>())
    if (Collider2D* c = enemy->EnemyCollider.get()) e = c->bounds().extents.x;
  // Keeps the whole enemy inside the view: a half width of 3 and an extent of 0.5 give x from -2.5
  // to 2.5. An enemy wider than the view gets 0, the centre, instead of a reversed range.
  const float w = std::max(ScreenBoundsManager::GetScreenHalfWidth() - e, 0.0f);
  Vector3 p = g->transform()->position();
  p.x = Random::Range(-w, w);
  g->transform()->set_position(p);
}

}  // namespace game::MavoBase::GameTemplates::Vertical2dShooter::Scripts
