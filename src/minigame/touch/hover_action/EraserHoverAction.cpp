/*
 * Lowers the alpha of the item under the tool and, at zero, disables its collider, raises the
 * events and counts it. The container drag callback picks the target; in pass mode it also erases,
 * while in hold mode FixedUpdate does. Release schedules the check of the total.
 */
#include "minigame/touch/hover_action/EraserHoverAction.h"

#include "common/extensions/BehaviourExtensions.h"
#include "common/extensions/Collider2DExtension.h"
#include "minigame/touch/basic/Container.h"
#include "minigame/touch/Draggable.h"

namespace game::MavoBase::GameUtils::Scripts::Basic::HoverAction {

using Library::Extensions::Collider2DExtension::IsOverlapping;

void EraserHoverAction::Start() {
  if (auto* d = GetComponent<Draggable>()) _draggableInteractionCollider = d->GetInteractionCollider();
  _containerInteractionCollider = _draggableInteractionCollider;
}

void EraserHoverAction::OnDrag(Draggable*, Container* container) {
  // In pass mode a cleared _erase also blocks a change of target: sliding from one item straight
  // onto another does nothing until the tool has left the first.
  if (!container || (!HoldToErase && !_erase)) return;
  if (container != _container.get()) {
    _container = container;
    _containerInteractionCollider = container->GetInteractionCollider();
    _spriteRendererGroup = GroupOf(container->gameObject());
  }
  if (!HoldToErase && _erase) Erase(AlphaChangePerSecond);
}

void EraserHoverAction::OnDrag(engine::PointerEventData&) {
  if (!_container) return;
  // Measured against the current target only. Before the first target _erase keeps its initial
  // true, so the first entry counts.
  _erase = !IsOverlapping(_containerInteractionCollider.get(), _draggableInteractionCollider.get());
}

void EraserHoverAction::FixedUpdate() {
  if (!HoldToErase || !_container) return;
  engine::Collider2D* item = _containerInteractionCollider.get();
  if (!item || !item->isActiveAndEnabled()) return;
  if (IsOverlapping(item, _draggableInteractionCollider.get()))
    Erase(AlphaChangePerSecond * static_cast<float>(engine::Time::fixedDeltaTime()));
}

// In pass mode a step of 0.25 takes alpha from 1 through 0.75, 0.5 and 0.25 to 0, so the fourth
// pass erases.
void EraserHoverAction::Erase(float amount) {
  SpriteRendererGroup* group = _spriteRendererGroup.get();
  Container* item = _container.get();
  if (!group || !item) return;
  engine::Color c = group->Color();
  c.a -= amount;
  group->set_Color(c);
  if (c.a > 0.0f) return;
  if (TemplateToInstantiate) engine::Instantiate(TemplateToInstantiate, item->transform());
  // FixedUpdate skips a disabled collider, which keeps a held tool from erasing and counting the
  // item again.
  if (engine::Collider2D* col = _containerInteractionCollider.get()) col->set_enabled(false);
  // The hover handler may destroy the item, so the next event takes its transform through this
  // reference, or null.
  engine::Ref<Container> keep(item);
  item->OnHoverEnterEvent.Invoke();
  OnItemErase.Invoke(keep ? keep->transform() : nullptr);
  ++_itemsErased;
}

void EraserHoverAction::OnPointerUp(Draggable* draggable, Container*) {
  if (AutoResetPosition && draggable) draggable->ResetPosition(Draggable::ObjectResetType::ResetPosition, 0.5f);
  Library::Extensions::BehaviourExtensions::Invoke(this, [this] { CheckAllErased(); }, 0.5f);
}

void EraserHoverAction::CheckAllErased() {
  if (_itemsErased >= NumItemsToErase) OnAllItemsErased.Invoke();
}

}  // namespace game::MavoBase::GameUtils::Scripts::Basic::HoverAction
