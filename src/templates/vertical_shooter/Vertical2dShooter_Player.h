#pragma once
// The shooter's player: dragged sideways along the bottom, firing volleys while the finger is
// down, at most FireRate a second.
#include "templates/helpers/RestrictMovement.h"
#include "templates/vertical_shooter/BulletData.h"
#include "minigame/touch/Draggable.h"
#include "engine/physics2d/collider2d.h"

namespace game::MavoBase::GameTemplates::Vertical2dShooter::Scripts {

class Vertical2dShooter_Player : public engine::Behaviour {
 public:
  // Given by the manager.
  BulletData CurrentBulletData;
  // Raised for every volley fired.
  engine::Event<> OnFire;

  void Start() override;
  void Update() override;
  // One volley when the cooldown allows.
  void FireBullets();
  bool CanFire() const { return _canFire; }
  bool IsFiring() const { return _isFiring; }

 private:
  engine::Ref<engine::Collider2D> _playerCollider;
  engine::Ref<GameUtils::Scripts::Draggable> _playerDraggable;
  engine::Ref<UtilityScripts::RestrictMovement> _playerBounds;
  bool _canFire = false;
  bool _isFiring = false;
};

}  // namespace game::MavoBase::GameTemplates::Vertical2dShooter::Scripts
