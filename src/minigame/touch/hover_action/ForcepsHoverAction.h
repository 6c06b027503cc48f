#pragma once
// Forceps: while empty the tool carries the tag of the items it can pick; the first item it is
// dragged over is held at the named side of the tool and the tool takes the drop targets' tag.
// Released on a drop target, the item settles there; released elsewhere, it flies back.
#include <string>

#include "minigame/touch/hover_action/HoverAction.h"
#include "minigame/touch/Draggable.h"
#include "minigame/touch/SpriteRendererGroup.h"

namespace game::MavoBase::GameUtils::Scripts::Basic::HoverAction {

// What both forceps share; they differ in how the anchor is found and in the sorting layer.
class ForcepsCore : public HoverAction {
 public:
  std::string pickContainerTag;
  std::string dropContainerTag;
  engine::Vector3 followOffset{0.0f};
  engine::Vector3 dropOffset{0.0f};
  Draggable::AnchorDirection anchorDirection = Draggable::AnchorDirection::MiddleCenter;

  void OnPointerDown(Draggable* draggable) override;
  void OnDrag(Draggable* draggable, Container* container) override;
  void OnPointerUp(Draggable* draggable, Container* container) override;

  engine::Transform* HeldItem() const { return _holdingObjectTransform.get(); }

 protected:
  // Offsets of the item's centre from the tool's at its left, right, top and bottom sides.
  struct Sides {
    float left = 0, right = 0, top = 0, bottom = 0;
  };
  virtual Sides AnchorSides(engine::Collider2D* tool, engine::Collider2D* item) const = 0;
  virtual bool MovesToSelectionLayer() const = 0;

  engine::Ref<engine::Transform> _holdingObjectTransform;
  engine::Ref<engine::Transform> _holdingObjectParentTransform;
  engine::Vector3 _holdingObjectInitialPosition{0.0f};  // world
  engine::Ref<SpriteRendererGroup> _spriteRendererGroup;
  std::string _prevSortingLayer;

 private:
  void Forget(engine::Transform* item, Draggable* tool, bool retag);
};

// The forceps: the held item sorts on "Selection" while carried.
class ForcepsHoverAction : public ForcepsCore {
 protected:
  // From both touch colliders' world bounds, so off-centre colliders line up too.
  Sides AnchorSides(engine::Collider2D* tool, engine::Collider2D* item) const override;
  bool MovesToSelectionLayer() const override { return true; }
};

}  // namespace game::MavoBase::GameUtils::Scripts::Basic::HoverAction
