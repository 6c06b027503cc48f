/*
 * Lets a finger drag an object over 3D surfaces and judges the drop by collider contacts. Awake
 * finds or builds a child that carries the contact collider and a CollisionDetection; a drop
 * target's child also gets a rigidbody. Dragging places the object where the camera ray lands, and
 * release asks its CollisionDetection about the target's interaction collider to choose the event.
 * ClickHandler works on its own, turning taps into ClickEvent.
 */
#include "minigame/helpers3d/DragDropHandler.h"

#include <algorithm>

#include "minigame/helpers3d/ScreenRay.h"
#include "engine/physics3d/physics3d.h"
#include "engine/physics3d/rigidbody.h"

namespace game::MavoCore3d {

using namespace engine;

bool CollisionDetection::DetectCollision(const Collider* c) const {
  // Null is refused first, because the list may hold entries whose collider is gone and null would
  // match those.
  if (!c) return false;
  return std::any_of(_touchingColliders.begin(), _touchingColliders.end(),
                     [c](const Ref<Collider>& r) { return r.get() == c; });
}

void CollisionDetection::Add(Collider* c) {
  if (!c || DetectCollision(c)) return;
  _touchingColliders.emplace_back(c);
}

void CollisionDetection::Remove(Collider* c) {
  // Dead entries go too, so a destroyed collider never lingers as a contact.
  std::erase_if(_touchingColliders, [c](const Ref<Collider>& r) { return !r || r.get() == c; });
}

void DragDropHandler::Awake() {
  // The order matters: CreateInteractionCollider copies _selfCollider, and AddRigidbody needs the
  // child object that call sets.
  _selfCollider = GetComponent<Collider>();
  CreateInteractionCollider();
  if (IsDropTarget) AddRigidbody();
}

namespace {

// A copy of `from`'s shape on `to`; null for kinds that have no copy.
Collider* CopyShape(const Collider& from, GameObject* to) {
  Collider* made = nullptr;
  switch (from.kind()) {
    case ColliderKind::Box: {
      const auto& src = static_cast<const BoxCollider&>(from);
      auto* c = to->AddComponent<BoxCollider>();
      c->set_center(src.center());
      c->set_size(src.size());
      made = c;
      break;
    }
    case ColliderKind::Sphere: {
      const auto& src = static_cast<const SphereCollider&>(from);
      auto* c = to->AddComponent<SphereCollider>();
      c->set_center(src.center());
      c->set_radius(src.radius());
      made = c;
      break;
    }
    case ColliderKind::Capsule: {
      const auto& src = static_cast<const CapsuleCollider&>(from);
      auto* c = to->AddComponent<CapsuleCollider>();
      c->set_center(src.center());
      c->set_radius(src.radius());
      c->set_height(src.height());
      c->set_direction(src.direction());
      made = c;
      break;
    }
    case ColliderKind::Mesh: {
      const auto& src = static_cast<const MeshCollider&>(from);
      auto* c = to->AddComponent<MeshCollider>();
      c->set_convex(src.convex());
      c->set_sharedMesh(src.sharedMesh());
      made = c;
      break;
    }
  }
  // A copy may thus report contacts as triggers or as collisions; CollisionDetection listens for
  // both.
  if (made) made->set_isTrigger(from.isTrigger());
  return made;
}

}  // namespace

void DragDropHandler::CreateInteractionCollider() {
  Transform* self = transform();
  for (int i = 0; i < self->childCount(); ++i) {
    Transform* child = self->GetChild(i);
    // A direct child with this name is reused, so a prepared shape is kept and a repeated call
    // builds no second one.
    if (child->gameObject()->name() != INTERACTION_COLLIDER) continue;
    _interactionObject = child->gameObject();
    _interactionCollider = child->GetComponent<Collider>();
    _collisionDetection = child->GetComponent<CollisionDetection>();
    if (!_collisionDetection) _collisionDetection = child->gameObject()->AddComponent<CollisionDetection>();
    return;
  }
  if (!_selfCollider) {
    log::Warning("DragDropHandler on " + gameObject()->name() + " has no collider to copy for its drop checks");
    return;
  }
  auto* go = GameObject::Create(INTERACTION_COLLIDER);
  go->transform()->SetParent(self, false);
  // With no offset, turn or scale of its own, the child lays the copied shape exactly over the
  // object's collider.
  go->transform()->set_localPosition(Vector3(0.0f));
  go->transform()->set_localRotation(Quaternion(1, 0, 0, 0));
  go->transform()->set_localScale(Vector3(1.0f));
  const int layer = LayerMask::NameToLayer(INTERACTION_LAYER);
  if (layer >= 0) go->set_layer(layer);
  _interactionObject = go;
  _collisionDetection = go->AddComponent<CollisionDetection>();
  _interactionCollider = CopyShape(*_selfCollider, go);
}

void DragDropHandler::AddRigidbody() {
  if (!_interactionObject) return;
  auto* body = _interactionObject->GetComponent<Rigidbody>();
  if (!body) body = _interactionObject->AddComponent<Rigidbody>();
  // Kinematic and without gravity, so physics does not push the child or let it fall away from its
  // parent.
  body->set_isKinematic(true);
  body->set_useGravity(false);
}

void DragDropHandler::SetIsDropTarget(bool v) {
  IsDropTarget = v;
  if (v) {
    AddRigidbody();
  } else if (_interactionObject) {
    if (auto* body = _interactionObject->GetComponent<Rigidbody>()) Destroy(body);
  }
}

void DragDropHandler::OnPointerDown(PointerEventData&) {
  // _isDraggable starts false, so the three pointer handlers do nothing until
  // set_IsDraggable(true); a drop target ignores them even then.
  if (!Active()) return;
  PointerDownEvent.Invoke();
}

void DragDropHandler::OnDrag(PointerEventData& e) {
  if (!Active()) return;
  RaycastHit hit;
  // A ray that hits nothing on the input layers leaves the object in place and raises no
  // DragEvent.
  if (!RaycastFromMainCamera(e.position, hit, TouchInputLayer)) return;
  transform()->set_position(hit.point + TouchOffset);
  _normalVector = hit.normal;
  DragEvent.Invoke();
}

void DragDropHandler::OnPointerUp(PointerEventData&) {
  if (!Active()) return;
  DragDropHandler* target = DropTarget.get();
  // A missing target, contact tracker or target collider counts as a wrong drop. A right one
  // raises CorrectEvent on both objects, a wrong one IncorrectEvent on the dragged object only.
  if (target && _collisionDetection && target->GetInteractionCollider() &&
      _collisionDetection->DetectCollision(target->GetInteractionCollider())) {
    CorrectEvent.Invoke();
    target->CorrectEvent.Invoke();
  } else {
    IncorrectEvent.Invoke();
  }
}

void ClickHandler::OnPointerClick(PointerEventData&) {
  // Without a time limit the click is raised here, with one in OnPointerUp, so one tap does not
  // raise ClickEvent twice.
  if (MaxClickTime <= 0) ClickEvent.Invoke();
}

void ClickHandler::OnPointerDown(PointerEventData&) {
  _clickStartTime = static_cast<float>(Time::time());
  _pressed = true;
}

void ClickHandler::OnPointerUp(PointerEventData&) {
  const bool was = _pressed;
  // Cleared before the checks, so a release without a new press cannot count against an old start
  // time.
  _pressed = false;
  if (MaxClickTime <= 0 || !was) return;
  if (static_cast<float>(Time::time()) - _clickStartTime <= MaxClickTime) ClickEvent.Invoke();
}

}  // namespace game::MavoCore3d
