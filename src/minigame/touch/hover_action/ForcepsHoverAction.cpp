/*
 * Picks up one item per drag by reparenting it to the tool, then on release hands it to the drop
 * target or sends it back. The tool's tag steers which containers it meets: the pick tag while
 * empty, the drop tag while carrying. _holdingObjectTransform marks the tool as occupied until the
 * closing tween calls Forget, so no second item can be taken while the first is still moving.
 */
#include "minigame/touch/hover_action/ForcepsHoverAction.h"

#include "minigame/touch/basic/Container.h"
#include "minigame/touch/SortingLayers.h"
#include "engine/tween/tween.h"

namespace game::MavoBase::GameUtils::Scripts::Basic::HoverAction {

ForcepsHoverAction::Sides ForcepsHoverAction::AnchorSides(engine::Collider2D* tool, engine::Collider2D* item) const {
  if (!tool || !item) return {};
  engine::Bounds bt = tool->bounds(), bi = item->bounds();
  engine::Vector3 tp = tool->transform()->position(), ip = item->transform()->position();
  return {
      (bt.min().x - tp.x) - (bi.max().x - ip.x),
      (bt.max().x - tp.x) - (bi.min().x - ip.x),
      (bt.max().y - tp.y) - (bi.min().y - ip.y),
      (bt.min().y - tp.y) - (bi.max().y - ip.y),
  };
}

void ForcepsCore::OnPointerDown(Draggable* draggable) {
  if (draggable) draggable->tagToCompare = pickContainerTag;
}

void ForcepsCore::OnDrag(Draggable* draggable, Container* container) {
  if (!draggable || !container || _holdingObjectTransform) return;
  draggable->tagToCompare = dropContainerTag;
  engine::Transform* item = container->transform();
  _holdingObjectTransform = item;
  // Parent and world position must be read before SetParent, as they are what a failed drop
  // returns to.
  _holdingObjectParentTransform = item->parent();
  _holdingObjectInitialPosition = item->position();
  item->SetParent(draggable->transform(), true);

  Sides s = AnchorSides(draggable->GetTouchCollider(), container->GetTouchCollider());
  float x = 0, y = 0;
  switch (anchorDirection) {
    case Draggable::AnchorDirection::TopLeft: x = s.left, y = s.top; break;
    case Draggable::AnchorDirection::TopCenter: y = s.top; break;
    case Draggable::AnchorDirection::TopRight: x = s.right, y = s.top; break;
    case Draggable::AnchorDirection::MiddleLeft: x = s.left; break;
    case Draggable::AnchorDirection::MiddleCenter: break;
    case Draggable::AnchorDirection::MiddleRight: x = s.right; break;
    case Draggable::AnchorDirection::BottomLeft: x = s.left, y = s.bottom; break;
    case Draggable::AnchorDirection::BottomCenter: y = s.bottom; break;
    case Draggable::AnchorDirection::BottomRight: x = s.right, y = s.bottom; break;
  }
  item->set_localPosition({x + followOffset.x, y + followOffset.y, followOffset.z});

  if (!MovesToSelectionLayer()) return;
  _spriteRendererGroup = GroupOf(item->gameObject());
  _prevSortingLayer = _spriteRendererGroup->SortingLayer();
  _spriteRendererGroup->SetSortingLayer(SortingLayers::Selection);
}

// The comparison lets a finished tween release only the item it moved, not one picked up since.
// `retag` is false for the flight back, where the release has already restored the pick tag.
void ForcepsCore::Forget(engine::Transform* item, Draggable* tool, bool retag) {
  if (_holdingObjectTransform.get() == item) _holdingObjectTransform = nullptr;
  if (retag && tool) tool->tagToCompare = pickContainerTag;
}

void ForcepsCore::OnPointerUp(Draggable* draggable, Container* container) {
  // The layer is restored first, for both outcomes. The reference is empty when the item was never
  // moved to the selection layer.
  if (_spriteRendererGroup) {
    _spriteRendererGroup->SetSortingLayer(_prevSortingLayer);
    _spriteRendererGroup = nullptr;
  }
  engine::Transform* item = _holdingObjectTransform.get();
  // The tweens outlive this call, so their callbacks hold references and check that the action
  // still exists.
  engine::Ref<ForcepsCore> self(this);
  engine::Ref<engine::Transform> itemRef(item);
  engine::Ref<Draggable> tool(draggable);
  if (container) {
    if (item) {
      item->SetParent(container->transform(), true);
      // The item is a child of the container by now, so dropOffset is relative to the container.
      engine::tween::LocalMove(item, dropOffset, 0.5f)
          .SetEase(engine::Ease::InOutSine)
          .OnComplete([self, itemRef, tool] {
            if (self) self->Forget(itemRef.get(), tool.get(), true);
          });
    }
    if (draggable) draggable->ResetPosition(Draggable::ObjectResetType::ResetPosition, 0.5f);
    return;
  }
  if (!item) return;
  if (draggable) draggable->tagToCompare = pickContainerTag;
  item->SetParent(_holdingObjectParentTransform.get(), true);
  engine::tween::Move(item, _holdingObjectInitialPosition, 0.5f)
      .SetEase(engine::Ease::InOutSine)
      .OnComplete([self, itemRef, tool] {
        if (self) self->Forget(itemRef.get(), tool.get(), false);
      });
}

}  // namespace game::MavoBase::GameUtils::Scripts::Basic::HoverAction
