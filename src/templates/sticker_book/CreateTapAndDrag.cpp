/*
 * Turns a drag on a strip item into a new sticker: the start of the drag instantiates the template
 * under the pointer, further drag events move that copy, and the release lowers the dragging flag.
 * The pointer handlers do not run the two place checks themselves; both checks work on
 * CreatedObject, the copy left by the latest drag, and do nothing when there is none. Events go
 * out after the state has changed, so listeners see the new state.
 */
#include "templates/sticker_book/CreateTapAndDrag.h"

#include <vector>

#include "engine/physics2d/physics2d.h"
#include "minigame/touch/Draggable.h"
#include "minigame/touch/basic/Container.h"
#include "templates/sticker_book/StickerController.h"

namespace game::MavoBase::GameTemplates::DragAndDropStickersGame::Scripts {

using namespace engine;
using GameUtils::Scripts::Draggable;
using GameUtils::Scripts::Basic::Container;

void CreateTapAndDrag::Awake() {
  Entity::Awake();
  _camera = Camera::main();
}

Vector3 CreateTapAndDrag::WorldPoint(Vector2 screen) const {
  // The cached camera may be gone, or Awake may not have run yet; the current main camera stands
  // in then.
  Camera* cam = _camera ? _camera.get() : Camera::main();
  // With no camera at all the screen coordinates pass through as world x and y, with z at 0.
  Vector3 p = cam ? cam->ScreenToWorldPoint({screen, 10.0f}) : Vector3(screen, 0.0f);
  return p;
}

void CreateTapAndDrag::OnPointerDown(PointerEventData&) {
  _wasTap = true;
  OnPointerDownEvent.Invoke();
}

void CreateTapAndDrag::OnBeginDrag(PointerEventData& e) {
  _isDragging = true;
  _wasTap = false;
  const Vector3 p = WorldPoint(e.position);
  // Without a template this clears CreatedObject, so the later steps cannot act on the sticker of
  // an earlier drag.
  CreatedObject = objectToCreate ? Instantiate(objectToCreate) : nullptr;
  if (GameObject* sticker = CreatedObject.get()) {
    sticker->transform()->set_position(p);
    sticker->transform()->set_rotation(Quat::identity());
    _offset = sticker->transform()->position() - p;
  }
  // Raised after CreatedObject is set: StickerBookSpawnable::ListenForPlacement needs the new
  // sticker to attach its listener.
  OnBeginDragEvent.Invoke();
}

void CreateTapAndDrag::OnDrag(PointerEventData& e) {
  if (!_wasTap && _isDragging)
    if (GameObject* sticker = CreatedObject.get()) sticker->transform()->set_position(WorldPoint(e.position) + _offset);
  OnDragEvent.Invoke();
}

void CreateTapAndDrag::OnEndDrag(PointerEventData&) {
  _isDragging = false;
  OnEndDragEvent.Invoke();
}

void CreateTapAndDrag::OnPointerUp(PointerEventData&) { OnPointerUpEvent.Invoke(); }

namespace {
// The containers on the parents of the colliders over `collider`, in overlap order.
std::vector<Ref<Container>> ContainersUnder(GameUtils::Scripts::Entity* entity) {
  // A container with two overlapped child colliders is listed twice; the caller stops at its first
  // match, so one drop is still handled once.
  std::vector<Ref<Container>> found;
  Collider2D* self = entity ? entity->GetInteractionCollider() : nullptr;
  if (!self) return found;
  std::vector<Collider2D*> hits;
  Physics2D::OverlapCollider(self, entity->ContactFilter2D(), hits);
  for (Collider2D* hit : hits) {
    Transform* parent = hit ? hit->transform()->parent() : nullptr;
    if (auto* c = parent ? parent->GetComponent<Container>() : nullptr) found.emplace_back(c);
  }
  return found;
}
}  // namespace

void CreateTapAndDrag::CheckForCorrectHandleEvent() {
  GameObject* sticker = CreatedObject.get();
  auto* draggable = sticker ? sticker->GetComponent<Draggable>() : nullptr;
  Collider2D* self = draggable ? draggable->GetInteractionCollider() : nullptr;
  if (!self) return;
  std::vector<Collider2D*> hits;
  Physics2D::OverlapCollider(self, draggable->ContactFilter2D(), hits);
  if (hits.empty() || !hits.front()) return;
  Transform* parent = hits.front()->transform()->parent();
  auto* container = parent ? parent->GetComponent<Container>() : nullptr;
  if (!container || container->tagToCompare != tagToCompare) return;
  // A listener of the first event may destroy the container, so it is held by reference and tested
  // again before the second event.
  Ref<Container> keep(container);
  draggable->onCorrectHandledEvent.Invoke();
  if (keep) keep->onHandleInteraction.Invoke(draggable->transform());
}

void CreateTapAndDrag::CheckAndHandlePlaceEvent() {
  GameObject* sticker = CreatedObject.get();
  if (!sticker) return;
  auto* controller = sticker->GetComponent<StickerController>();
  auto* draggable = sticker->GetComponent<Draggable>();
  // Both components are needed to compare tags and to report a placement; a sticker that lacks
  // either is removed.
  if (!controller || !draggable) {
    Destroy(sticker);
    return;
  }
  // The bounds are set at the drop, before the outcome is known, so a sticker that stays already
  // has its limits when the events below go out.
  draggable->boundingBox = _boundBox;
  draggable->SetupBounds();
  Ref<Draggable> keep(draggable);
  Ref<StickerController> keepController(controller);
  // The delete area lies on the book: a drop over both is a drop on the delete area. Otherwise
  // the first container of the sticker's own tag keeps it, wherever it comes in the overlap
  // order (one of another tag met before it does not remove a sticker that is then placed).
  const std::vector<Ref<Container>> under = ContainersUnder(draggable);
  if (!controller->deleteTag.empty())
    for (const Ref<Container>& c : under)
      if (c && c->tagToCompare == controller->deleteTag) {
        keepController->RespondToDelete();
        return;
      }
  // For example, a sticker tagged "cat" over containers tagged "dog" and "cat" skips the first and
  // is placed by the second; the return then keeps a further "cat" container from placing it
  // again.
  for (const Ref<Container>& c : under) {
    if (!c || !keep || c->tagToCompare != controller->tagToCompare) continue;
    keep->onCorrectHandledEvent.Invoke();
    if (c && keep) c->onHandleInteraction.Invoke(keep->transform());
    return;
  }
  // Reached when no container matched, which includes a drop over nothing.
  Destroy(sticker);
}

}  // namespace game::MavoBase::GameTemplates::DragAndDropStickersGame::Scripts
