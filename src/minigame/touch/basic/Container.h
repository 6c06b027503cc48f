#pragma once
// An entity that takes dropped draggables whose tagToCompare equals its own, places them in a
// slot under its storage parent and reports hovers.
#include <string>
#include <vector>

#include "minigame/touch/Entity.h"

namespace game::MavoBase::GameUtils::Scripts {
class Draggable;
}

namespace game::MavoBase::GameUtils::Scripts::Basic {

class Container : public Entity {
 public:
  enum class AnimationType { Linear = 0, Jump = 1 };

  bool acceptObjects = true;
  bool setSortingLayer = false;
  std::string sortingLayer;
  engine::Ref<engine::Transform> storageParent;
  engine::Event<engine::Transform*> onHandleInteraction;
  engine::Event<> onHandleTweenCompletion;
  engine::Event<> OnHoverEnterEvent;
  engine::Event<> OnHoverStayEvent;
  engine::Event<> OnHoverExitEvent;
  engine::Event<> OnHoverInteractionEvent;  // raised by hover actions only
  bool setPositionOnHandle = true;
  bool useFixedPositions = false;
  std::vector<engine::Vector3> fixedPositions;
  engine::Vector3 minStoragePosition{0.0f};
  engine::Vector3 maxStoragePosition{0.0f};
  bool animate = false;
  AnimationType animationType = AnimationType::Linear;
  float animDuration = 0.5f;
  float jumpHeight = 1.0f;
  bool setScaleOnHandle = false;
  float childLocalScale = 0.0f;
  float scalingDuration = 0.5f;
  bool setRotationOnHandle = false;
  engine::Vector3 childLocalRotation{0.0f};
  float rotationDuration = 0.5f;

  void SetAcceptObjects(bool value) { acceptObjects = value; }
  // True when the container takes the draggable (and places it).
  virtual bool OnHandlingObject(Draggable* draggable);
  bool OnHandlingHoverObject(Draggable* draggable);
  // Puts the component's sprite group on `sortingLayer` when setSortingLayer is on.
  void SetSortingLayer(engine::Component* component);
  // Back to the defaults (scene listeners dropped); the slot count and hover state stay.
  void ResetComponent();

  bool IsHovering() const { return _hoverCollider.get() != _selfCollider.get(); }

 protected:
  void Awake() override;
  void Update() override;

 private:
  void EndHover();
  int _positionIndex = 0;
  engine::Ref<engine::Collider2D> _hoverCollider;
  engine::Ref<engine::Collider2D> _selfCollider;
};

}  // namespace game::MavoBase::GameUtils::Scripts::Basic
