/*
 * Carries one hay block through pick-up, follow, fall and landing, while the shared grid holds the
 * occupied cells and the list of the carried pile. UpdateStackPositions climbs from the picked
 * block through whatever rests on it and starts a follow routine for each block it finds.
 * DropInToTheGrid starts FallRoutine, which steps down until CheckValid fails and then calls Land
 * to round the position and register the boxes. A block's old cells must be free before it falls,
 * because CheckValid does not excuse the block's own boxes.
 */
#include "games3d/hay_blocks3d/BlockMovementController.h"

#include <algorithm>
#include <cmath>

#include "common/extensions/AnimatorExtensions.h"
#include "games3d/hay_blocks3d/HayStackGridHandler.h"
#include "services/core/Log.h"
#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/tween/tween.h"

namespace game::HayBlocksGame::Scripts {

using namespace engine;

namespace {
int Floor(float v) { return static_cast<int>(std::floor(v)); }
int Ceil(float v) { return static_cast<int>(std::ceil(v)); }
}  // namespace

// Records the scale that the landing squash starts from and returns to.
void BlockMovementController::Start() { InitScale = look ? look->localScale() : transform()->lossyScale(); }

std::vector<Transform*> BlockMovementController::BoxTransforms() const {
  std::vector<Transform*> out;
  if (!boxesParent) return out;
  for (int i = 0; i < boxesParent->childCount(); ++i) out.push_back(boxesParent->GetChild(i));
  return out;
}

bool BlockMovementController::HasTheBox(const Transform* t) const {
  if (!t || !boxesParent) return false;
  for (Transform* b : BoxTransforms())
    if (b == t) return true;
  return false;
}

bool BlockMovementController::IsStacked(int row, int col) const {
  HayStackGridHandler* grid = HayStackGridHandler::Instance();
  return grid->HasTheGridElement(row, col);
}

// The test made while falling: false as soon as a box leaves the sides, dips under the bottom or
// enters a taken cell. The top bound is not tested.
bool BlockMovementController::CheckValid() const {
  HayStackGridHandler* grid = HayStackGridHandler::Instance();
  for (Transform* b : BoxTransforms()) {
    const Vector3 p = b->position();
    if (p.x > static_cast<float>(grid->rightBound) || p.x < static_cast<float>(grid->leftBound) ||
        p.y < static_cast<float>(grid->bottomBound))
      return false;
    // Rounding y down notices the cell being entered: at y 1.95 the box is tested in cell 1, and
    // if that is taken, Land rounds back up to 2.
    if (grid->HasTheGridElement(grid->OffsetXIndex(Floor(p.x)), grid->OffsetYIndex(Floor(p.y)))) return false;
  }
  return true;
}

bool BlockMovementController::IsMyBoxInGrid() const {
  HayStackGridHandler* grid = HayStackGridHandler::Instance();
  for (Transform* b : BoxTransforms()) {
    const Vector3 p = b->position();
    if (!grid->IsThePositionInGrid(Floor(p.x), Ceil(p.y))) return false;
  }
  return true;
}

namespace {
// Whether every box may stand where it is now: the cell is free, or held by this block or by a
// block of the carried pile (their cells are freed only once the drop is accepted).
bool PileMayStand(const BlockMovementController& self, const std::vector<Transform*>& boxes, bool columnUp) {
  HayStackGridHandler* grid = HayStackGridHandler::Instance();
  for (Transform* b : boxes) {
    const Vector3 p = b->position();
    // The two roundings differ only between whole columns: at x 1.3 the plain block is tested in
    // column 1, the smooth one in column 2.
    const int x = columnUp ? static_cast<int>(std::ceil(p.x)) : static_cast<int>(std::floor(p.x));
    Transform* holder = grid->GetTheGridElement(grid->OffsetXIndex(x), grid->OffsetYIndex(static_cast<int>(std::floor(p.y))));
    if (holder && !self.HasTheBox(holder) && !grid->IsTheBoxPresentInTheStack(holder)) return false;
  }
  return true;
}
}  // namespace

bool BlockMovementController::IsMyNewPositionIsValidPosition() const {
  return IsMyBoxInGrid() && PileMayStand(*this, BoxTransforms(), false);
}

bool BlockSmoothMovementController::IsMyNewPositionIsValidPosition() const {
  return IsMyBoxInGrid() && PileMayStand(*this, BoxTransforms(), true);
}

// For a block fresh from the panel: it holds no cells yet, so unlike the pile test no holder is
// excused.
bool BlockMovementController::IsValidDropPosition() const {
  if (!IsMyBoxInGrid()) return false;
  HayStackGridHandler* grid = HayStackGridHandler::Instance();
  for (Transform* b : BoxTransforms()) {
    const Vector3 p = b->position();
    // Height is rounded up here, so a box let go at y 2.3 needs cell 3 to be free.
    if (grid->HasTheGridElement(grid->OffsetXIndex(Floor(p.x)), grid->OffsetYIndex(Ceil(p.y)))) return false;
  }
  return true;
}

Routine BlockMovementController::FallRoutine() {
  float multiplier = 1;
  while (IsMovable) {
    Vector3 p = transform()->position();
    p.y -= Time::deltaTime() * fallSpeed * multiplier;
    transform()->set_position(p);
    // Grows by 0.1 with each frame of the fall: the first step uses 1, the eleventh 2.
    multiplier += 0.1f;
    if (!CheckValid()) {
      // Cleared before Land so that the loop ends and the block can be pressed again by the time
      // the placed listeners run.
      IsMovable = false;
      Land();
    }
    co_await WaitNextFrame();
  }
}

void BlockMovementController::Land() {
  const Vector3 p = transform()->position();
  // Back up onto the cell above whatever stopped it.
  transform()->set_position({std::floor(p.x), std::ceil(p.y), 0});
  RegisterBlock();
  HayStackGridHandler* grid = HayStackGridHandler::Instance();
  // In a carried pile only the last listed block raises dust; a block landing with no pile listed
  // always does.
  if (grid->stackBlocks.empty() || grid->stackBlocks.back().get() == this) PlayDust();
  onBlockPlaced.Invoke();
}

void BlockSmoothMovementController::Land() {
  BlockMovementController::Land();
  const Vector3 p = transform()->position();
  Log::ToConsole(gameObject()->name() + " landed at " + std::to_string(p.x) + ", " + std::to_string(p.y), true);
}

// Holds the block at its stored offset from its carrier, frame by frame. It ends only when
// toMoveRelatively is cleared, which RegisterBlock and GoBackToInitialPosition do.
Routine BlockMovementController::RelativeFallRoutine() {
  while (toMoveRelatively) {
    if (_relativeObj) transform()->set_position(_relativeObj->position() + offset);
    co_await WaitNextFrame();
  }
}

// Writes the boxes into the grid and tells each Box its indexes, which UpdateStackPositions later
// reads to look for blocks above. Call it once the position is whole, since both coordinates are
// rounded down.
void BlockMovementController::RegisterBlock() {
  HayStackGridHandler* grid = HayStackGridHandler::Instance();
  for (Transform* b : BoxTransforms()) {
    const Vector3 p = b->position();
    // Row is the index along x and col the index along y, so one cell higher is col + 1.
    const int row = grid->OffsetXIndex(Floor(p.x)), col = grid->OffsetYIndex(Floor(p.y));
    grid->SetTheGridElement(row, col, b);
    if (auto* box = b->GetComponent<Box>()) box->SetIndexes(row, col);
  }
  _relativeObj = nullptr;
  toMoveRelatively = false;
  // Landing blocks of a pile stay silent except the last listed one, so a pile of three raises a
  // single drop event from here.
  if (!grid->stackBlocks.empty() && grid->stackBlocks.back().get() != this) {
    ResetSortingLayer();
    return;
  }
  grid->onDropEvent.Invoke();
  ResetSortingLayer();
}

// Gathers the pile by recursion: each block looks one cell above each of its boxes and passes the
// search on to the owner of what it finds. The starting place is saved first, for
// GoBackToInitialPosition.
void BlockMovementController::UpdateStackPositions() {
  initialPosition = transform()->position();
  HayStackGridHandler* grid = HayStackGridHandler::Instance();
  for (const auto& box : boxes) {
    // Negative indexes mean the box has no cell in the grid to look above.
    if (!box || box->GetRow() < 0 || box->GetCol() < 0) continue;
    const int row = box->GetRow(), col = box->GetCol() + 1;
    if (!grid->IsMyPositionInArrayBounds(row, col)) continue;
    Transform* above = grid->GetTheGridElement(row, col);
    if (!above) continue;
    auto* owner = above->GetComponentInParent<BlockMovementController>();
    // A box of this same shape on top: the ones beside it may still carry others.
    if (!owner || owner == this) continue;
    // Already taken along (it rests on two boxes of the pile).
    if (owner->toMoveRelatively) continue;
    // The offset is taken from the block directly beneath, not from the picked one, so a tall pile
    // follows as a chain.
    owner->offset = owner->transform()->position() - transform()->position();
    owner->_relativeObj = transform();
    // Set before the recursion, so a block reached by a second path is skipped and not added or
    // raised twice.
    owner->toMoveRelatively = true;
    owner->UpdateStackPositions();
    StartCoroutine(owner->RelativeFallRoutine());
  }
  // Comes after the loop, so the blocks above are handed to the grid before the one that carries
  // them.
  grid->AddTheBlockToStack(this);
  UpdateSortingLayer();
}

void BlockMovementController::UpdateStack() { HayStackGridHandler::Instance()->SetStackFall(); }

void BlockMovementController::DropInToTheGrid() {
  // Must be set before the routine starts, as FallRoutine runs only while it is true. It also
  // makes the input handler refuse presses during the fall.
  IsMovable = true;
  StartCoroutine(FallRoutine());
  HayStackGridHandler::Instance()->onDropEvent.Invoke();
}

void BlockMovementController::GoBackToInitialPosition() {
  transform()->set_position(initialPosition);
  // Ends the follow routine, which would otherwise pull the block back to its carrier's offset on
  // the next frame.
  toMoveRelatively = false;
}

void BlockMovementController::PlayDust() {
  if (dustParticles) dustParticles->Play();
}

int BlockMovementController::SortingOrder() const { return _sortingOrder; }

void BlockMovementController::SetSortingOrder(int order) {
  _sortingOrder = order;
  for (Renderer* r : GetComponentsInChildren<Renderer>(true)) r->sortingOrder = order;
  if (look) {
    Vector3 p = look->localPosition();
    // The lift stops growing at four steps: order 2 gives z -0.7, order 4 and above give -1.4.
    p.z = -LiftPerOrder * static_cast<float>(std::clamp(order, 0, 4));
    look->set_localPosition(p);
  }
}

void BlockMovementController::UpdateSortingLayer() { SetSortingOrder(SortingOrder() + 1); }
void BlockMovementController::ResetSortingLayer() { SetSortingOrder(0); }

// --- the smooth block ---

void BlockSmoothMovementController::Start() {
  BlockMovementController::Start();
  if (!_animator) _animator = GetComponentInChildren<Animator>();
  // The input handler raises the tapped event at the release, not at the press, so this state
  // plays when the finger lifts.
  onBlockTapped.AddListener(this, [this] { PlayTapAnim(); });
  onBlockDragged.AddListener(this, [this] { PlayDragAnim(); });
  onBlockPlaced.AddListener(this, [this] { PlayPlacedAnim(); });
}

void BlockSmoothMovementController::PlayAnim(const std::string& name) {
  // Drag events repeat while the finger moves; a state already playing is left to run instead of
  // being restarted by each one.
  if (!_animator || Library::Extensions::AnimatorExtensions::IsPlaying(_animator.get(), name)) return;
  _animator->Play(name);
  Log::ToConsole(name, true);
}

void BlockSmoothMovementController::PlayPlacedAnim() {
  PlayAnim("Anim_03");
  PlayPlacedTween();
}

void BlockSmoothMovementController::PlayPlacedTween() {
  Transform* t = look ? look.get() : transform();
  // A squash still running is stopped first, so two tweens do not fight over the same scale.
  tween::Kill(t, false);
  // Built from InitScale, not the current scale, so repeated landings do not add up: a scale of 1,
  // 1, 1 with the default tweenScale squashes to 1.5, 0.5, 1.
  const Vector3 squashed(InitScale.x + tweenScale.x, InitScale.y + tweenScale.y, InitScale.z);
  const Vector3 rest = InitScale;
  // The transform may be gone by the time the first tween completes, so the callback checks this
  // reference before scaling back.
  Ref<Transform> ref(t);
  tween::Scale(t, squashed, 0.1f).SetEase(Ease::InFlash).OnComplete([ref, rest] {
    if (ref) tween::Scale(ref.get(), rest, 0.2f).SetEase(Ease::OutBack);
  });
}

}  // namespace game::HayBlocksGame::Scripts
