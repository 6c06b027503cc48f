#include "templates/drag_and_bounce/RigidBody2DCollisions.h"

#include "engine/physics2d/rigidbody2d.h"

namespace game::MavoBase::GameTemplates::DragAndBounceGame::Scripts {

using namespace engine;

bool RigidBody2DCollisions::Matches(const Collision2D& collision) const {
  GameObject* other = collision.gameObject();
  if (!other) return false;
  auto* relay = other->GetComponent<RigidBody2DCollisions>();
  return relay && relay->_tagToCompare == _tagToCompare;
}

void RigidBody2DCollisions::OnCollisionEnter2D(const Collision2D& collision) {
  if (!Matches(collision)) return;
  OnCollisionEnter.Invoke(collision);
  // The speed the two met at: read after the step, the partner's own velocity has already been
  // taken by the knock (it is near zero for a ball stopped by a wall).
  if (collision.rigidbody && glm::length(collision.relativeVelocity) >= ImpactSpeed) OnImpactEvent.Invoke(collision);
}

void RigidBody2DCollisions::OnCollisionStay2D(const Collision2D& collision) {
  if (Matches(collision)) OnCollisionStay.Invoke(collision);
}

void RigidBody2DCollisions::OnCollisionExit2D(const Collision2D& collision) {
  if (Matches(collision)) OnCollisionExit.Invoke(collision);
}

}  // namespace game::MavoBase::GameTemplates::DragAndBounceGame::Scripts
