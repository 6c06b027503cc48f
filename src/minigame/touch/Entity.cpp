/*
 * Gives an object two colliders: its own for touches, and a copy on a child object for overlap
 * tests. Awake looks up the first, prepares the layer filter and then creates or finds the copy,
 * so derived classes must run it before they use either.
 */
#include "minigame/touch/Entity.h"

#include "common/extensions/Collider2DExtension.h"

namespace game::MavoBase::GameUtils::Scripts {

void Entity::Awake() {
  _touchCollider2D = GetComponent<engine::Collider2D>();
  thisTransform = transform();
  _interactionLayer = engine::LayerMask::GetMask({"Interaction Layer"});
  _contactFilter2D = engine::ContactFilter2D();
  _contactFilter2D.SetLayerMask(_interactionLayer);
  _contactFilter2D.useTriggers = false;
  AddInteractionCollider();
}

// Switches both together: with the interaction collider off, a Draggable finds no container
// either.
void Entity::SetColliderActive(bool active) {
  if (_touchCollider2D) _touchCollider2D->set_enabled(active);
  if (_interactionCollider2D) _interactionCollider2D->set_enabled(active);
}

void Entity::SelfDestroy() { engine::Destroy(gameObject()); }

engine::Collider2D* Entity::GetInteractionCollider() const {
  for (engine::Collider2D* c : GetComponentsInChildren<engine::Collider2D>())
    if (c->gameObject()->name() == InteractionColliderName) return c;
  return nullptr;
}

void Entity::AddInteractionCollider() {
  // A child from an earlier Awake or from scene data is reused, so waking twice does not add a
  // second one.
  if (engine::Collider2D* existing = GetInteractionCollider()) {
    _interactionCollider2D = existing;
    return;
  }
  engine::Collider2D* touch = _touchCollider2D.get();
  // An edge collider encloses no area, so it is turned away together with a missing one, and
  // _interactionCollider2D stays unset.
  if (!touch || touch->kind() == engine::Collider2DKind::Edge) {
    engine::log::Warning("Entity " + name() + " has no box, circle or polygon collider: it takes part in no overlap test");
    return;
  }
  engine::GameObject* child = engine::GameObject::Create(InteractionColliderName, transform());
  engine::Transform* t = child->transform();
  // Zero offset, equal rotation and unit scale under the parent make the copied shape cover the
  // touch collider exactly.
  t->set_localPosition(engine::Vector3(0.0f));
  t->set_rotation(transform()->rotation());
  t->set_localScale(engine::Vector3(1.0f));
  child->set_layer(engine::LayerMask::NameToLayer("Interaction Layer"));
  engine::Collider2D* copy = nullptr;
  switch (touch->kind()) {
    case engine::Collider2DKind::Box: copy = child->AddComponent<engine::BoxCollider2D>(); break;
    case engine::Collider2DKind::Circle: copy = child->AddComponent<engine::CircleCollider2D>(); break;
    case engine::Collider2DKind::Polygon: copy = child->AddComponent<engine::PolygonCollider2D>(); break;
    // Edge has already returned above, so copy is set for the kinds that get here.
    case engine::Collider2DKind::Edge: break;
  }
  Library::Extensions::Collider2DExtension::CopyFrom(copy, touch);
  _interactionCollider2D = copy;
}

}  // namespace game::MavoBase::GameUtils::Scripts
