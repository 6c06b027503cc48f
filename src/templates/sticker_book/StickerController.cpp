/*
 * Hands the sticker's matching tag to its Draggable and answers a drop on the delete area with the
 * shrink. CheckAndRespond searches for the area itself, while CreateTapAndDrag calls
 * RespondToDelete after its own search.
 */
#include "templates/sticker_book/StickerController.h"

#include <vector>

#include "engine/physics2d/physics2d.h"
#include "engine/tween/tween_animation.h"
#include "minigame/touch/basic/Container.h"

namespace game::MavoBase::GameTemplates::DragAndDropStickersGame::Scripts {

using namespace engine;

void StickerController::Awake() {
  Entity::Awake();
  _draggable = GetComponent<GameUtils::Scripts::Draggable>();
  if (_draggable) _draggable->tagToCompare = tagToCompare;
}

void StickerController::CheckAndRespond() {
  if (deleteTag.empty()) return;
  // The Draggable's collider is preferred; this entity's own serves when there is no Draggable.
  Collider2D* self = _draggable ? _draggable->GetInteractionCollider() : GetInteractionCollider();
  if (!self) return;
  std::vector<Collider2D*> hits;
  Physics2D::OverlapCollider(self, ContactFilter2D(), hits);
  for (Collider2D* hit : hits) {
    Transform* parent = hit ? hit->transform()->parent() : nullptr;
    auto* c = parent ? parent->GetComponent<GameUtils::Scripts::Basic::Container>() : nullptr;
    if (c && c->tagToCompare == deleteTag) {
      RespondToDelete();
      return;
    }
  }
}

void StickerController::RespondToDelete() {
  // Marks the sticker, restarts the shrink and ends dragging; the object itself is not destroyed
  // here.
  _deleted = true;
  for (TweenAnimation* anim : gameObject()->GetComponents<TweenAnimation>())
    if (anim->id == "SpriteScale") anim->Restart();
  if (_draggable) _draggable->isDraggable = false;
}

}  // namespace game::MavoBase::GameTemplates::DragAndDropStickersGame::Scripts
