/*
 * Counts the time the tool overlaps the last item it was dragged over and fires when the limit is
 * reached. OnDrag only chooses the item; Update does the counting. _hoverCollider equal to
 * _selfCollider means that no item is chosen.
 */
#include "minigame/touch/hover_action/TimerHoverAction.h"

#include "common/extensions/Collider2DExtension.h"
#include "minigame/touch/basic/Container.h"
#include "minigame/touch/Draggable.h"

namespace game::MavoBase::GameUtils::Scripts::Basic::HoverAction {

void TimerHoverAction::Start() {
  _draggable = GetComponent<Draggable>();
  if (auto* entity = GetComponent<Entity>()) _selfCollider = entity->GetInteractionCollider();
  _hoverCollider = _selfCollider;
}

void TimerHoverAction::OnDrag(Draggable*, Container* container) {
  if (!container) return;
  engine::Collider2D* item = container->GetInteractionCollider();
  // Repeated calls for the same item must not restart its count.
  if (item == _hoverCollider.get()) return;
  _hoverCollider = item;
  _hoverEntity = container;
  _timeElapsed = 0.0f;
}

void TimerHoverAction::ClearItem() {
  _hoverEntity = nullptr;
  _hoverCollider = _selfCollider;
}

void TimerHoverAction::Update() {
  if (_hoverCollider.get() == _selfCollider.get()) return;
  if (!_hoverEntity) {  // the item is gone
    ClearItem();
    return;
  }
  if (!Library::Extensions::Collider2DExtension::IsOverlapping(_hoverCollider.get(), _selfCollider.get())) {
    // The item stays chosen. With a limit of 1 second, 0.6 on, a gap and 0.6 on do not fire.
    _timeElapsed = 0.0f;
    return;
  }
  _timeElapsed += engine::Time::deltaTime();
  if (_timeElapsed < TimeInSeconds) return;
  engine::Ref<Container> item = _hoverEntity;
  // Cleared before the events, so one rest fires once and a handler finds no item chosen.
  ClearItem();
  OnTimerEnd.Invoke();
  if (item) item->OnHoverInteractionEvent.Invoke();
}

void TimerHoverAction::OnPointerUp(Draggable*, Container*) {
  if (AutoResetPosition && _draggable) _draggable->ResetPosition(Draggable::ObjectResetType::ResetPosition, 0.5f);
}

}  // namespace game::MavoBase::GameUtils::Scripts::Basic::HoverAction
