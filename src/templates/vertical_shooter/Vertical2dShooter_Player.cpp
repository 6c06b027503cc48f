/*
 * Turns a held finger into timed volleys. The drag component's pointer events set _isFiring,
 * Update calls FireBullets while it is set, and _canFire holds further volleys back until the
 * cooldown coroutine ends. Bullets come from the current manager's pool, placed and pushed here;
 * their return is left to the bullets themselves.
 */
#include "templates/vertical_shooter/Vertical2dShooter_Player.h"

#include <cmath>

#include "minigame/touch/SmallHelpers.h"
#include "templates/vertical_shooter/Vertical2dShooter_Bullet.h"
#include "templates/vertical_shooter/Vertical2dShooter_Manager.h"
#include "engine/core/log.h"
#include "engine/core/random.h"

namespace game::MavoBase::GameTemplates::Vertical2dShooter::Scripts {

using namespace engine;
using GameUtils::Scripts::Draggable;
using UtilityScripts::RestrictMovement;

void Vertical2dShooter_Player::Start() {
  _playerCollider = GetComponent<Collider2D>();
  _playerDraggable = GetComponent<Draggable>();
  if (!_playerDraggable) {
    auto* drag = gameObject()->AddComponent<Draggable>();
    // Dropped anywhere, it stays where the finger left it.
    drag->onIncorrectHandle = Draggable::ObjectResetType::None;
    _playerDraggable = drag;
  }
  _playerDraggable->onPointerDownEvent.AddListener(this, [this] { _isFiring = true; });
  _playerDraggable->onPointerUpEvent.AddListener(this, [this] { _isFiring = false; });

  _playerBounds = GetComponent<RestrictMovement>();
  if (!_playerBounds) {
    auto* bounds = gameObject()->AddComponent<RestrictMovement>();
    // Pulls the limits in by half the player's width: an extent of 0.5 in a half width of 3 gives
    // -2.5 to 2.5. Equal Y limits pin the height. A RestrictMovement already on the object keeps
    // its own limits.
    const float e = _playerCollider ? _playerCollider->bounds().extents.x : 0.0f;
    const float w = ScreenBoundsManager::GetScreenHalfWidth();
    bounds->UseLocalPosition = true;
    bounds->MinimumY = bounds->MaximumY = transform()->localPosition().y;
    bounds->MinimumX = e - w;
    bounds->MaximumX = w - e;
    _playerBounds = bounds;
  }
  _canFire = true;
}

void Vertical2dShooter_Player::Update() {
  if (_isFiring) FireBullets();
}

void Vertical2dShooter_Player::FireBullets() {
  if (!_canFire) return;
  ObjectPool* pool = Vertical2dShooter_Manager::BulletPool();
  // Leaves before the cooldown starts, so the first volley is not held up once a pool exists.
  if (!pool) return;
  const BulletData& d = CurrentBulletData;
  const int n = static_cast<int>(d.BulletLocations.size());
  const Vector3 from = transform()->position();
  for (int i = 0; i < n; ++i) {
    Ref<GameObject> g = pool->Get();
    if (!g) continue;
    // AngleOf answers in degrees, while sin and cos need radians.
    const float angle = d.AngleOf(i, n, Random::Range(-1.0f, 1.0f)) * 3.14159265f / 180.0f;
    const float push = d.Speed + Random::Range(-d.SpeedDeviation, d.SpeedDeviation);
    const Vector3 at = from + d.BulletLocations[static_cast<size_t>(i)];
    g->transform()->set_position(at);
    auto* bullet = g->GetComponent<Vertical2dShooter_Bullet>();
    Rigidbody2D* body = bullet ? bullet->BulletBody.get() : g->GetComponent<Rigidbody2D>();
    if (!body) continue;
    // The body is placed along with the transform, so physics starts from the muzzle and not from
    // where the bullet last rested.
    body->set_position({at.x, at.y});
    // Sine on x and cosine on y make angle 0 point straight up: 30 degrees with a push of 10 gives
    // about (5, 8.7).
    body->AddForce({std::sin(angle) * push, std::cos(angle) * push});
  }
  OnFire.Invoke();
  _canFire = false;
  // A rate of zero or less would never fire again: one volley a second instead.
  const float rate = d.FireRate > 0 ? d.FireRate : 1.0f;
  Ref<Vertical2dShooter_Player> self(this);
  // The player and the time go in as parameters because they are copied into the coroutine;
  // captures would die with the temporary lambda at the first wait. A rate of 4 waits 0.25 s.
  StartCoroutine([](Ref<Vertical2dShooter_Player> p, float seconds) -> Routine {
    co_await WaitForSeconds(seconds);
    if (p) p->_canFire = true;
  }(self, 1.0f / rate));
}

}  // namespace game::MavoBase::GameTemplates::Vertical2dShooter::Scripts
