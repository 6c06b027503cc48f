#pragma once
// The base of the 2D touch kit. Touches arrive on the entity's own collider; every drop, hover
// and trigger test instead uses a copy of that collider on a child "Interaction Collider" on the
// "Interaction Layer", so overlap tests never see touch colliders.
#include <string>

#include "engine/core/core.h"
#include "engine/physics2d/collider2d.h"

namespace game::MavoBase::GameUtils::Scripts {

class Entity : public engine::Behaviour {
 public:
  static constexpr const char* InteractionColliderName = "Interaction Collider";

  // The matching key (not the object's tag): equal strings match, case-sensitive.
  std::string tagToCompare;
  engine::Transform* thisTransform = nullptr;

  virtual void SetColliderActive(bool active);
  void SetTagToCompare(std::string tag) { tagToCompare = std::move(tag); }
  void SelfDestroy();
  // The first collider among the active object tree (this object included) on an object named
  // "Interaction Collider".
  engine::Collider2D* GetInteractionCollider() const;
  engine::Collider2D* GetTouchCollider() const { return _touchCollider2D.get(); }
  void AddInteractionCollider();
  const engine::ContactFilter2D& ContactFilter2D() const { return _contactFilter2D; }

 protected:
  // Descendants that override the wake step run this one first.
  void Awake() override;

  engine::Ref<engine::Collider2D> _touchCollider2D;
  engine::Ref<engine::Collider2D> _interactionCollider2D;
  int _interactionLayer = 0;

 private:
  engine::ContactFilter2D _contactFilter2D;
};

}  // namespace game::MavoBase::GameUtils::Scripts
