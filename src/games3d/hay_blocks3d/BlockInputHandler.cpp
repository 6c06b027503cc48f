/*
 * Turns pointer events on a placed block into a move of its whole pile. The press keeps the gap
 * between block and finger and has the movement controller gather what rests on the block. Drags
 * then move this block alone, as the pile follows by its own routines, and Release lets the grid
 * choose between a fall and a return. IsDragging ties the steps together, so a drag or release
 * without an accepted press does nothing.
 */
#include "games3d/hay_blocks3d/BlockInputHandler.h"

#include <cmath>

#include "games3d/hay_blocks3d/BlockMovementController.h"
#include "games3d/hay_blocks3d/HayStackGridHandler.h"
#include "engine/render/camera.h"

namespace game::HayBlocksGame::Scripts {

using namespace engine;

float RoundHalfEven(float v) {
  // Flooring makes negatives work too: -2.5 gives f = -3 and d = 0.5, fmod yields -1, and the
  // result is -2.
  const float f = std::floor(v), d = v - f;
  if (d > 0.5f) return f + 1;
  if (d < 0.5f) return f;
  return std::fmod(f, 2.0f) == 0 ? f : f + 1;
}

void BlockInputHandler::Start() {
  _camera = Camera::main();
  _blockMovement = GetComponent<BlockMovementController>();
}

Vector2 BlockInputHandler::WorldPoint(Vector2 screen) const {
  Camera* cam = _camera ? _camera.get() : Camera::main();
  if (!cam) return screen;
  const Vector3 w = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
  return {w.x, w.y};
}

void BlockInputHandler::OnPointerDown(PointerEventData& e) {
  // A falling block is on its way to a cell: it is taken again once it has landed.
  if (!_blockMovement || _blockMovement->IsMovable) return;
  IsDragging = true;
  const Vector3 p = transform()->position();
  // Keeps the grabbed spot under the finger: a block at x 3 pressed at 3.4 gets -0.4, so it does
  // not jump.
  _offset = Vector2(p.x, p.y) - WorldPoint(e.position);
  HayStackGridHandler* grid = HayStackGridHandler::Instance();
  // The grid's stack is set up first, because UpdateStackPositions adds the carried blocks to it.
  grid->SetUpStackBlocks();
  _blockMovement->UpdateStackPositions();
  grid->onPointerDownEvent.Invoke();
}

void BlockInputHandler::OnDrag(PointerEventData& e) {
  if (!IsDragging) return;
  // A position of exactly zero moves nothing, though the dragged event is still raised.
  if (e.position != Vector2(0.0f)) {
    const Vector2 to = WorldPoint(e.position) + _offset;
    transform()->set_position({RoundHalfEven(to.x), RoundHalfEven(to.y), 0});
  }
  if (_blockMovement) _blockMovement->onBlockDragged.Invoke();
}

void BlockInputHandler::OnPointerUp(PointerEventData&) {
  if (!IsDragging) return;
  Release();
}

void BlockInputHandler::Release() {
  IsDragging = false;
  HayStackGridHandler* grid = HayStackGridHandler::Instance();
  if (grid->IsTheDropIsValid()) {
    grid->RemoveAllTracks();
    if (_blockMovement) _blockMovement->UpdateStack();
  } else {
    grid->RevertTheStackMovement();
    if (_blockMovement) _blockMovement->PlayDust();
    grid->onInCorrectPlacementEvent.Invoke();
  }
  grid->onPointerUpEvent.Invoke();
  if (_blockMovement) _blockMovement->onBlockTapped.Invoke();
}

void BlockSmoothInputHandler::OnDrag(PointerEventData& e) {
  if (!IsDragging) return;
  if (e.position != Vector2(0.0f)) {
    const Vector2 to = WorldPoint(e.position) + _offset;
    transform()->set_position({to.x, to.y, 0});
  }
  if (_blockMovement) _blockMovement->onBlockDragged.Invoke();
}

void BlockSmoothInputHandler::OnPointerUp(PointerEventData&) {
  if (!IsDragging) return;
  IsDragging = false;
  // A free drag leaves fractional positions, so the blocks are snapped before Release tests the
  // drop and lets them fall.
  HayStackGridHandler::Instance()->SnapAllTheBlocks();
  Release();
}

}  // namespace game::HayBlocksGame::Scripts
