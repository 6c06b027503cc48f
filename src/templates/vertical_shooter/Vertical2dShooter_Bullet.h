#pragma once
// A bullet of the shooter: flies until it hits an enemy or leaves the top of the view, then goes
// back to its pool.
#include <memory>

#include "templates/vertical_shooter/Vertical2dShooter_Manager.h"
#include "engine/physics2d/rigidbody2d.h"

namespace game::MavoBase::GameTemplates::Vertical2dShooter::Scripts {

class Vertical2dShooter_Bullet : public engine::Behaviour {
 public:
  // Seconds a bullet flies on above the view before it goes back.
  static constexpr float DEACTIVATE_DELAY = 1.0f;

  engine::Ref<engine::Rigidbody2D> BulletBody;
  engine::Event<> OnBulletCollision;

  void SetBulletPool(std::weak_ptr<ObjectPool> pool) { _bulletPool = std::move(pool); }
  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
  // Back to the pool DEACTIVATE_DELAY from now; once, however often it is asked.
  void DeactivateBullet();

 private:
  void Return(float delay);
  engine::Routine ReturnRoutine(float delay);
  std::weak_ptr<ObjectPool> _bulletPool;
  bool _returning = false;
};

}  // namespace game::MavoBase::GameTemplates::Vertical2dShooter::Scripts
