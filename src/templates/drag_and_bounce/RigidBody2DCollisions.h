#pragma once
// Relays 2D collisions only with partners that carry a relay of the same tag, and a hard impact
// (a moving partner meeting it fast) as an event of its own.
#include <string>

#include "engine/core/core.h"
#include "engine/physics2d/collider2d.h"

namespace game::MavoBase::GameTemplates::DragAndBounceGame::Scripts {

class RigidBody2DCollisions : public engine::Behaviour {
 public:
  std::string _tagToCompare;
  engine::Event<const engine::Collision2D&> OnCollisionEnter, OnCollisionStay, OnCollisionExit, OnImpactEvent;

  static constexpr float ImpactSpeed = 10.0f;

  void SetTag(std::string tag) { _tagToCompare = std::move(tag); }
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
  void OnCollisionStay2D(const engine::Collision2D& collision) override;
  void OnCollisionExit2D(const engine::Collision2D& collision) override;

 private:
  bool Matches(const engine::Collision2D& collision) const;
};

}  // namespace game::MavoBase::GameTemplates::DragAndBounceGame::Scripts
