/*
 * Makes new blocks out of a panel item and hands them to the field. A press instantiates the
 * template under the finger and keeps it in InstantiatedObject, drags reposition that copy, and
 * the release runs CheckAndDrop, which starts the fall or shakes the copy away. Each step also
 * raises a grid event, through which the rest of the game follows the move. The smooth item
 * replaces the drag and snaps the column before the shared release.
 */
#include "games3d/hay_blocks3d/CreateDraggable.h"

#include "games3d/hay_blocks3d/BlockInputHandler.h"
#include "games3d/hay_blocks3d/BlockMovementController.h"
#include "games3d/hay_blocks3d/HayStackGridHandler.h"
#include "engine/render/camera.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_art.h"

namespace game::HayBlocksGame::Scripts {

using namespace engine;

Vector3 CreateDraggable::WorldPoint(Vector2 screen) const {
  Camera* cam = Camera::main();
  return cam ? cam->ScreenToWorldPoint({screen.x, screen.y, Depth}) : Vector3(screen, 0);
}

void CreateDraggable::OnPointerDown(PointerEventData& e) {
  if (!template_) return;
  const Vector3 at = WorldPoint(e.position);
  GameObject* copy = Instantiate(template_, at, Quat::identity());
  if (!copy) return;
  InstantiatedObject = copy;
  _isDragging = true;
  // The counter keeps names from one item apart: the first copy ends in _0, the next in _1.
  copy->set_name(copy->name() + "_" + std::to_string(_counter));
  ++_counter;
  HayStackGridHandler* grid = HayStackGridHandler::Instance();
  grid->SetBlocksParent(copy->transform());
  Offset = copy->transform()->position() - at;
  grid->onPointerDownEvent.Invoke();
}

void CreateDraggable::OnDrag(PointerEventData& e) {
  if (!_isDragging || !InstantiatedObject) return;
  const Vector3 to = WorldPoint(e.position) + Offset;
  // Moves in whole units and flattens z to 0, whatever depth the copy was created at.
  InstantiatedObject->transform()->set_position({RoundHalfEven(to.x), RoundHalfEven(to.y), 0});
  HayStackGridHandler::Instance()->onDragEvent.Invoke();
}

void CreateDraggable::OnPointerUp(PointerEventData&) {
  // Runs before the pointer-up event, so listeners have already heard whether the block was
  // dropped or refused when the release is announced.
  CheckAndDrop();
  HayStackGridHandler::Instance()->onPointerUpEvent.Invoke();
}

// The release already checked this item's block: a drop that ends over an item only lets go
// of it. Checking again would start a second fall of a block just accepted, or shake away an
// older block standing in the field.
void CreateDraggable::OnDrop(PointerEventData&) {
  if (_isDragging) InstantiatedObject = nullptr;
}

void CreateDraggable::CheckAndDrop() {
  if (!InstantiatedObject) return;
  auto* block = InstantiatedObject->GetComponent<BlockMovementController>();
  if (!block) return;
  // Lifts the block one sorting step over the still ones; RegisterBlock sets it back to 0 on
  // landing.
  block->UpdateSortingLayer();
  if (block->IsValidDropPosition()) {
    block->DropInToTheGrid();
    // Only accepted blocks join the list, so a refused one that is shaking never counts as part of
    // the field.
    HayStackGridHandler::Instance()->AddToGeneratedList(block);
  } else {
    RemoveTheBlock(InstantiatedObject.get());
  }
}

void CreateDraggable::RemoveTheBlock(GameObject* obj) {
  if (!obj) return;
  // Going away: not to be picked up meanwhile.
  if (auto* input = obj->GetComponent<BlockInputHandler>()) input->set_enabled(false);
  Ref<GameObject> ref(obj);
  // The block is destroyed only when the shake completes; the reference guards against it having
  // been removed earlier.
  tween::ShakePosition(obj->transform(), duration, strength, vibrato, randomness, true).OnComplete([ref] {
    if (ref) Destroy(ref.get());
  });
  HayStackGridHandler::Instance()->onInCorrectPlacementEvent.Invoke();
}

void CreateDraggable::SetImage(const std::string& sprite) {
  if (imageComponent) SetArt(imageComponent.get(), sprite);
}

void CreateSmoothDraggable::OnDrag(PointerEventData& e) {
  if (!InstantiatedObject) return;
  InstantiatedObject->transform()->set_position(WorldPoint(e.position) + Offset);
  HayStackGridHandler::Instance()->onDragEvent.Invoke();
}

void CreateSmoothDraggable::OnPointerUp(PointerEventData& e) {
  if (InstantiatedObject) {
    Transform* t = InstantiatedObject->transform();
    Vector3 p = t->position();
    // Done before the base release, whose drop test rounds x down: a block left at 2.9 would
    // otherwise be tested in column 2. The height stays fractional and the fall begins from there.
    p.x = HayStackGridHandler::SnapX(p.x);
    t->set_position(p);
  }
  CreateDraggable::OnPointerUp(e);
}

}  // namespace game::HayBlocksGame::Scripts
