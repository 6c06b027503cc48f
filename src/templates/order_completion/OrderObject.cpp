/*
 * Supplies a good's icon for the order display and settles the good once it is delivered.
 */
#include "templates/order_completion/OrderObject.h"

#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween.h"

namespace game::MavoBase::GameTemplates::OrderCompletion::Scripts {

// Null when there is neither an icon of its own nor a sprite renderer to borrow from.
std::shared_ptr<engine::Sprite> OrderObject::OrderIcon() const {
  if (_orderIcon) return _orderIcon;
  auto* sr = GetComponentInChildren<engine::SpriteRenderer>(true);
  return sr ? sr->sprite() : nullptr;
}

// Dragging is turned off at once, while the turn still takes AcceptSeconds, so the good can't be
// picked up midway.
void OrderObject::AcceptObject() {
  engine::tween::LocalRotate(transform(), ObjectAngleOnAccept, AcceptSeconds);
  if (ObjectDraggable) ObjectDraggable->isDraggable = false;
}

}  // namespace game::MavoBase::GameTemplates::OrderCompletion::Scripts
