/*
 * Keeps track of which box stands in which whole-unit cell of the hay field, and of the pile being
 * carried. Awake reads the camera's edges, turns them into bounds in world units and sizes the
 * cell array; the two offset functions turn world units into the indexes that the cell functions
 * take. For the carried pile, stackBlocks is the shared list: its cells can be freed, its new
 * place tested, and the pile then sent back or let fall. Blocks made from the panel are also
 * listed separately, so that the clear button reaches them wherever they are.
 */
#include "games3d/hay_blocks3d/HayStackGridHandler.h"

#include <cmath>
#include <cstdlib>

#include "games3d/hay_blocks3d/BlockMovementController.h"
#include "games3d/hay_blocks3d/CreateDraggable.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/tween/tween_animation.h"
#include "engine/ui/selectable.h"

namespace game::HayBlocksGame::Scripts {

using namespace engine;

void Box::SetIndexes(int row, int column) {
  myRow = row;
  myCol = column;
  // Per landing box: engine chatter, not the app's info lines.
  log::Debug("My Row " + std::to_string(row) + " my Col " + std::to_string(column));
}

// Tries the remembered grid, then a search of the loaded objects, and only then makes a new one. A
// grid made here has no panel, templates or button until someone sets them.
HayStackGridHandler* HayStackGridHandler::Instance() {
  if (HayStackGridHandler* g = instance_.get()) return g;
  if (auto* found = FindObjectOfType<HayStackGridHandler>()) {
    instance_ = found;
    return found;
  }
  auto* created = GameObject::Create("HayStackGridHandler")->AddComponent<HayStackGridHandler>();
  instance_ = created;
  return created;
}

void HayStackGridHandler::Awake() {
  instance_ = this;
  if (deleteButton) {
    // The whole event is replaced, so listeners added before this point are dropped and one press
    // clears the field once.
    deleteButton->onClick = Event<>();
    deleteButton->onClick.AddListener(this, [this] { RemoveAllBlocksFromGrid(); });
  }
  if (Camera* cam = Camera::main()) {
    const Vector3 low = cam->ScreenToWorldPoint({0, 0, cam->nearClipPlane});
    const Vector3 high = cam->ScreenToWorldPoint(
        {static_cast<float>(Screen::width()), static_cast<float>(Screen::height()), cam->nearClipPlane});
    _screenLeft = low.x;
    _screenBottom = low.y;
    _screenRight = high.x;
    _screenTop = high.y;
  } else {
    log::Error("HayStackGridHandler: no main camera; the field is one cell at the origin");
  }
  // The right edge gives up two more units: the panel stands there.
  leftBound = static_cast<int>(_screenLeft) - leftOffset;
  // The casts cut toward zero. With screen edges at -8, 8, 4.5 and -4.5 and the scene's offsets
  // -1, 2, -2 and -1, the bounds are left -7, right 4, top 2 and bottom -3: 12 columns by 6 rows.
  rightBound = static_cast<int>(_screenRight) - 2 - rightOffset;
  topBound = static_cast<int>(_screenTop) + topOffset;
  bottomBound = static_cast<int>(_screenBottom) - bottomOffset;
  MakeGrid();
  _generatedBlocks.clear();
}

void HayStackGridHandler::OnDestroy() {
  // Another grid may have taken the slot in its own Awake, so only the current holder empties it.
  if (instance_.get() == this) instance_ = nullptr;
}

void HayStackGridHandler::MakeGrid() {
  // The left and bottom bounds are expected to be zero or below, so their absolute value is the
  // distance to index 0: 4 + 7 + 1 = 12 wide. Crossed bounds give size 0, and an empty array makes
  // each index test fail.
  width_ = std::max(0, rightBound + std::abs(leftBound) + 1);
  height_ = std::max(0, topBound + std::abs(bottomBound) + 1);
  cells_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), {});
}

// With a left bound of -7, world x -7 becomes index 0 and x 4 becomes 11.
int HayStackGridHandler::OffsetXIndex(int x) const { return x + std::abs(leftBound); }
int HayStackGridHandler::OffsetYIndex(int y) const { return y + std::abs(bottomBound); }

bool HayStackGridHandler::IsMyPositionInArrayBounds(int x, int y) const {
  return !cells_.empty() && x >= 0 && x < width_ && y >= 0 && y < height_;
}

// Here "row" is the index along x and "col" the index up y, so cells are stored one upright column
// after another. With a height of 6, x index 2 and y index 3 land at 2 * 6 + 3 = 15. Reading,
// writing and freeing must all use this same formula.
Transform* HayStackGridHandler::GetTheGridElement(int row, int col) const {
  if (!IsMyPositionInArrayBounds(row, col)) return nullptr;
  return cells_[static_cast<size_t>(row) * static_cast<size_t>(height_) + static_cast<size_t>(col)].get();
}

// False means free or outside the field, so a caller that must tell the two apart has to test the
// bounds as well.
bool HayStackGridHandler::HasTheGridElement(int row, int col) const {
  if (row < 0 || col < 0) return false;
  log::Debug("Row : " + std::to_string(row) + ", Col : " + std::to_string(col));
  return GetTheGridElement(row, col) != nullptr;
}

void HayStackGridHandler::SetTheGridElement(int row, int col, Transform* box) {
  // The limit tests keep blocks inside; a cell outside is refused rather than written past.
  if (!IsMyPositionInArrayBounds(row, col)) {
    log::Warning("HayStackGridHandler: cell [" + std::to_string(row) + ", " + std::to_string(col) +
                 "] is outside the field; not recorded");
    return;
  }
  cells_[static_cast<size_t>(row) * static_cast<size_t>(height_) + static_cast<size_t>(col)] = box;
}

// Indexes of -1, which an unregistered box carries, are ignored quietly.
void HayStackGridHandler::RemoveTheTracks(int row, int col) {
  if (row < 0 || col < 0 || !IsMyPositionInArrayBounds(row, col)) return;
  cells_[static_cast<size_t>(row) * static_cast<size_t>(height_) + static_cast<size_t>(col)] = nullptr;
}

// Takes world units and includes both edges, unlike IsMyPositionInArrayBounds, which takes indexes
// already shifted to start at 0.
bool HayStackGridHandler::IsThePositionInGrid(int x, int y) const {
  return leftBound <= x && x <= rightBound && bottomBound <= y && y <= topBound;
}

void HayStackGridHandler::AddTheBlockToStack(BlockMovementController* block) {
  if (!block) return;
  for (const auto& b : stackBlocks)
    if (b.get() == block) return;
  // The order of adding matters, because SetStackFall walks the list from its end; a repeated
  // block keeps its first place.
  stackBlocks.emplace_back(block);
}

bool HayStackGridHandler::IsTheBoxPresentInTheStack(const Transform* box) const {
  for (const auto& b : stackBlocks)
    if (b && b->HasTheBox(box)) return true;
  return false;
}

// One block with a bad place refuses the whole pile. An empty pile counts as valid.
bool HayStackGridHandler::IsTheDropIsValid() const {
  for (const auto& b : stackBlocks)
    if (b && !b->IsMyNewPositionIsValidPosition()) return false;
  return true;
}

void HayStackGridHandler::RemoveAllTracks() {
  for (const auto& b : stackBlocks) {
    if (!b) continue;
    for (const auto& box : b->GetBoxes()) {
      if (!box || box->GetRow() < 0 || box->GetCol() < 0) continue;
      // Only its own cell, and the box forgets it: a stale index must never free another's.
      if (GetTheGridElement(box->GetRow(), box->GetCol()) == box->transform()) RemoveTheTracks(box->GetRow(), box->GetCol());
      // With the indexes back at -1, a second call skips this box.
      box->ResetIndexes();
    }
  }
}

void HayStackGridHandler::RevertTheStackMovement() {
  for (const auto& b : stackBlocks)
    if (b) b->GoBackToInitialPosition();
}

void HayStackGridHandler::SetStackFall() {
  // A copy: a block landing at once would see the list it is walked from.
  const auto pile = stackBlocks;
  // The block added last is let go first.
  for (auto it = pile.rbegin(); it != pile.rend(); ++it) {
    if (!*it) continue;
    (*it)->toMoveRelatively = false;
    (*it)->DropInToTheGrid();
  }
}

// 2.5 stays at 2 and 2.6 goes to 3; below zero, -1.4 has floor -2 and goes to -1.
float HayStackGridHandler::SnapX(float x) {
  const float f = std::floor(x);
  return x > f + 0.5f ? f + 1 : f;
}

void HayStackGridHandler::SnapAllTheBlocks() {
  for (const auto& b : stackBlocks) {
    if (!b) continue;
    Vector3 p = b->transform()->position();
    // Height is always cut down, so 1.9 becomes 1, while x goes to the nearer column; depth is
    // kept.
    b->transform()->set_position({SnapX(p.x), std::floor(p.y), p.z});
  }
}

// RemoveAllBlocksFromGrid destroys only what is on this list, so a block left off it would outlive
// a clear.
void HayStackGridHandler::AddToGeneratedList(BlockMovementController* block) {
  if (block) _generatedBlocks.emplace_back(block);
}

void HayStackGridHandler::RemoveAllBlocksFromGrid() {
  // Emptying the cells and the carried pile first leaves neither pointing at the blocks destroyed
  // below.
  MakeGrid();
  stackBlocks.clear();
  // Hidden at once (falling ones too) and then let go: an endless game would otherwise keep
  // every cleared block for the rest of the run.
  for (const auto& b : _generatedBlocks) {
    if (!b) continue;
    b->gameObject()->SetActive(false);
    Destroy(b->gameObject());
  }
  _generatedBlocks.clear();
}

void HayStackGridHandler::InitializeTheUI() {
  if (!itemsPanel || !itemTemplate) {
    log::Error("HayStackGridHandler: add the items panel and the item template before building the panel");
    return;
  }
  if (blocksData.empty()) {
    log::Error("HayStackGridHandler: add the block entries before building the panel");
    return;
  }
  auto* panelAnim = itemsPanel->GetComponent<TweenAnimation>();
  // Earlier listeners go first, so the panel's end starts only the pops added in the loop below.
  if (panelAnim) panelAnim->onComplete.RemoveAllListeners();
  for (size_t i = 0; i < blocksData.size(); ++i) {
    GameObject* item = Instantiate(itemTemplate, itemsPanel.get(), false);
    // A failed copy is skipped, so items_ can be shorter than blocksData.
    if (!item) continue;
    items_.emplace_back(item);
    auto* draggable = item->GetComponent<CreateDraggable>();
    if (!draggable) {
      log::Error("HayStackGridHandler: the item template has no CreateDraggable");
      continue;
    }
    draggable->SetObjectToCreate(blocksData[i].blockTemplate);
    draggable->SetImage(blocksData[i].blockSprite);
    auto* itemAnim = item->GetComponent<TweenAnimation>();
    if (panelAnim && itemAnim) {
      itemAnim->id = "Hay" + std::to_string(i);
      // The panel's animation ends later, and the item may be gone by then; the Ref is tested
      // before use.
      Ref<TweenAnimation> ref(itemAnim);
      panelAnim->onComplete.AddListener(itemAnim, [ref] {
        if (ref) ref->PlayById(ref->id);
      });
    }
  }
}

void HayStackGridHandler::SetBlocksParent(Transform* t) {
  if (t && blocksGroup) t->SetParent(blocksGroup.get(), true);
}

void HayStackGridHandler::ShowGridElements() const {
  for (int r = 0; r < width_; ++r)
    for (int c = 0; c < height_; ++c) {
      if (Transform* t = GetTheGridElement(r, c))
        log::Debug(t->gameObject()->name() + " => " + std::to_string(r) + " ," + std::to_string(c));
      else
        log::Debug(std::to_string(r) + " ," + std::to_string(c) + " => null");
    }
}

}  // namespace game::HayBlocksGame::Scripts
