/*
 * Keeps a list of the entities the tool is over. OnDrag adds a container and raises enter, while
 * FixedUpdate tests each entry against the tool's collider and raises stay or exit. Release leaves
 * the list alone.
 */
#include "minigame/touch/hover_action/TriggerHoverAction.h"

#include <algorithm>

#include "common/extensions/Collider2DExtension.h"
#include "minigame/touch/basic/Container.h"
#include "minigame/touch/Draggable.h"

namespace game::MavoBase::GameUtils::Scripts::Basic::HoverAction {

void TriggerHoverAction::Start() {
  _draggable = GetComponent<Draggable>();
  if (auto* entity = GetComponent<Entity>()) _selfCollider = entity->GetInteractionCollider();
}

void TriggerHoverAction::OnDrag(Draggable*, Container* container) {
  if (!container) return;
  // Listed containers are skipped, so enter comes once until the item has left.
  if (std::any_of(_entities.begin(), _entities.end(), [container](const auto& e) { return e.get() == container; }))
    return;
  _entities.emplace_back(container);
  OnTriggerEnterEvent.Invoke(container);
}

void TriggerHoverAction::FixedUpdate() {
  // A snapshot: every entity is visited in this step, also after one leaves.
  auto entities = _entities;
  for (auto& ref : entities) {
    Entity* e = ref.get();
    if (e && Library::Extensions::Collider2DExtension::IsOverlapping(e->GetInteractionCollider(), _selfCollider.get())) {
      OnTriggerStayEvent.Invoke(e);
      continue;
    }
    // Removed before the exit event, so the handler no longer finds it listed. A destroyed entity
    // is dropped without an event.
    std::erase_if(_entities, [&ref](const auto& x) { return x == ref; });
    if (e) OnTriggerExitEvent.Invoke(e);
  }
}

void TriggerHoverAction::OnPointerUp(Draggable*, Container*) {
  if (AutoResetPosition && _draggable) _draggable->ResetPosition(Draggable::ObjectResetType::ResetPosition, 0.5f);
}

}  // namespace game::MavoBase::GameUtils::Scripts::Basic::HoverAction
