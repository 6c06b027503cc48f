#pragma once
// Drag and drop, clicks and contact tracking on 3D colliders. A dragged object follows the
// finger along the surfaces a camera ray hits; a drop is right when the object's copied
// interaction collider touches its target's.
#include <vector>

#include "engine/core/core.h"
#include "engine/input/event_system.h"
#include "engine/physics3d/collider.h"

namespace game::MavoCore3d {

// The colliders touching its object now, each once.
class CollisionDetection : public engine::Behaviour {
 public:
  bool DetectCollision(const engine::Collider* c) const;
  const std::vector<engine::Ref<engine::Collider>>& touching() const { return _touchingColliders; }

  void OnTriggerEnter(engine::Collider* other) override { Add(other); }
  void OnTriggerExit(engine::Collider* other) override { Remove(other); }
  void OnCollisionEnter(const engine::Collision& c) override { Add(c.collider); }
  void OnCollisionExit(const engine::Collision& c) override { Remove(c.collider); }

 private:
  void Add(engine::Collider* c);
  void Remove(engine::Collider* c);
  std::vector<engine::Ref<engine::Collider>> _touchingColliders;
};

class DragDropHandler : public engine::Behaviour,
                        public engine::IPointerDownHandler,
                        public engine::IDragHandler,
                        public engine::IPointerUpHandler {
 public:
  static constexpr const char* INTERACTION_COLLIDER = "Interaction Collider";
  static constexpr const char* INTERACTION_LAYER = "Interaction Layer";

  engine::Ref<DragDropHandler> DropTarget;
  bool IsDropTarget = false;
  int TouchInputLayer = ~0;
  engine::Vector3 TouchOffset{0.0f};

  engine::Event<> PointerDownEvent, DragEvent, CorrectEvent, IncorrectEvent;

  bool IsDraggable() const { return _isDraggable; }
  void set_IsDraggable(bool v) { _isDraggable = v; }
  engine::Vector3 NormalVector() const { return _normalVector; }

  engine::Collider* GetInteractionCollider() const { return _interactionCollider.get(); }
  CollisionDetection* collisionDetection() const { return _collisionDetection.get(); }
  void SetIsDropTarget(bool v);
  void CreateInteractionCollider();
  void AddRigidbody();

  void OnPointerDown(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;

 protected:
  void Awake() override;

 private:
  bool Active() const { return _isDraggable && !IsDropTarget; }
  bool _isDraggable = false;
  engine::Vector3 _normalVector{0.0f};
  engine::Ref<engine::Collider> _selfCollider;
  engine::Ref<engine::GameObject> _interactionObject;
  engine::Ref<CollisionDetection> _collisionDetection;
  engine::Ref<engine::Collider> _interactionCollider;
};

// A tap on the object; with MaxClickTime > 0 only a press released within that many seconds.
class ClickHandler : public engine::Behaviour,
                     public engine::IPointerClickHandler,
                     public engine::IPointerDownHandler,
                     public engine::IPointerUpHandler {
 public:
  float MaxClickTime = 0;
  engine::Event<> ClickEvent;

  void OnPointerClick(engine::PointerEventData& e) override;
  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;

 private:
  float _clickStartTime = 0;
  bool _pressed = false;
};

}  // namespace game::MavoCore3d
