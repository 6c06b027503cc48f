/*
 * Ends a bullet's flight when it passes the top of the view, strikes an enemy still in play, or is
 * told to by DeactivateBullet. These paths meet in Return, whose flag lets one ReturnRoutine start
 * per activation. OnEnable clears the flag, so a bullet taken from the pool again can be returned
 * again.
 */
#include "templates/vertical_shooter/Vertical2dShooter_Bullet.h"

#include "minigame/touch/SmallHelpers.h"
#include "templates/vertical_shooter/Vertical2dShooter_Enemy.h"

namespace game::MavoBase::GameTemplates::Vertical2dShooter::Scripts {

using namespace engine;

void Vertical2dShooter_Bullet::Awake() {
  if (!BulletBody) BulletBody = GetComponent<Rigidbody2D>();
}

void Vertical2dShooter_Bullet::OnEnable() { _returning = false; }

void Vertical2dShooter_Bullet::Update() {
  if (!_returning && transform()->position().y > ScreenBoundsManager::CameraOrthographicSize()) Return(DEACTIVATE_DELAY);
}

void Vertical2dShooter_Bullet::OnCollisionEnter2D(const Collision2D& collision) {
  if (_returning) return;
  GameObject* other = collision.gameObject();
  auto* enemy = other ? other->GetComponentInParent<Vertical2dShooter_Enemy>() : nullptr;
  // A second bullet in the same step as the first finds the enemy already out of play.
  if (!enemy || enemy->HasTriggered) return;
  enemy->OnBulletHit.Invoke();
  OnBulletCollision.Invoke();
  Return(0.0f);
}

void Vertical2dShooter_Bullet::DeactivateBullet() { Return(DEACTIVATE_DELAY); }

void Vertical2dShooter_Bullet::Return(float delay) {
  if (_returning) return;
  _returning = true;
  StartCoroutine(ReturnRoutine(delay));
}

Routine Vertical2dShooter_Bullet::ReturnRoutine(float delay) {
  // Even without a delay the return waits a frame, so the object is not switched off inside the
  // collision callback that asked for it.
  if (delay > 0)
    co_await WaitForSeconds(delay);
  else
    co_await WaitNextFrame();
  transform()->set_position({0, 0, 0});
  // The player fires by adding a force, so speed or spin left over from this flight would bend the
  // next shot.
  if (Rigidbody2D* body = BulletBody.get()) {
    body->set_position({0, 0});
    body->set_velocity({0, 0});
    body->set_angularVelocity(0);
  }
  if (std::shared_ptr<ObjectPool> pool = _bulletPool.lock())
    pool->Release(Ref<GameObject>(gameObject()));
  else
    gameObject()->SetActive(false);
}

}  // namespace game::MavoBase::GameTemplates::Vertical2dShooter::Scripts
