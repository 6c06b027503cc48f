/*
 * Lays out the panel items, turns grid events into sounds and works out the hint gesture. Start
 * places the items and adds listeners that share three flags: a press resets them, a drop or
 * refusal during the press sets one, and the release reads them to choose its sound. Hint reads
 * the grid afresh on each call and offers a move from the first item to the lowest free cell.
 */
#include "games3d/hay_blocks3d/HayBlocksField.h"

#include <cstdlib>
#include <string>

#include "games3d/hay_blocks3d/BlockMovementController.h"
#include "games3d/hay_blocks3d/CreateDraggable.h"
#include "games3d/hay_blocks3d/HayStackGridHandler.h"
#include "services/core/PluginManager.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui.h"
#include "engine/ui/selectable.h"

namespace game::HayBlocksGame::Scripts {

using namespace engine;

void HayBlocksField::Play(AudioClip* clip) const {
  if (!clip) return;
  if (PluginManager* p = PluginManager::Instance()) p->PlaySound(clip);
}

void HayBlocksField::Start() {
  HayStackGridHandler* grid = HayStackGridHandler::Instance();
  grid->InitializeTheUI();
  const auto& items = grid->Items();
  for (size_t i = 0; i < items.size(); ++i) {
    if (!items[i]) continue;
    items[i]->set_name("Item" + std::to_string(i));
    if (auto* rt = items[i]->GetComponent<RectTransform>()) {
      // Anchored to the top centre, so y counts from the panel's upper edge and item 2 sits two
      // spacings below item 0.
      rt->set_anchorMin({0.5f, 1});
      rt->set_anchorMax({0.5f, 1});
      rt->set_anchoredPosition({0, FirstItemY - ItemSpacing * static_cast<float>(i)});
    }
    auto* draggable = items[i]->GetComponent<CreateDraggable>();
    // The list of sizes may be shorter than the items; those beyond it keep the size they have.
    if (i < pictureSizes.size() && draggable && draggable->imageComponent)
      if (auto* picture = draggable->imageComponent->gameObject()->GetComponent<RectTransform>())
        picture->set_sizeDelta(pictureSizes[i]);
  }
  // A press starts a move; its release either let blocks fall (right) or sent them back (wrong);
  // a drop raised outside a press is a pile landing.
  grid->onPointerDownEvent.AddListener(this, [this] {
    _pressed = true;
    _dropped = _refused = false;
    Play(pick);
  });
  grid->onDropEvent.AddListener(this, [this] {
    if (_pressed)
      _dropped = true;
    else
      Play(land);
  });
  grid->onInCorrectPlacementEvent.AddListener(this, [this] {
    _refused = true;
    Play(wrong);
  });
  grid->onPointerUpEvent.AddListener(this, [this] {
    // The sound waits for the release because a drop and a refusal can both come up during one
    // press, and a refusal rules it out.
    if (_dropped && !_refused) Play(right);
    _pressed = false;
  });
  if (grid->deleteButton) grid->deleteButton->onClick.AddListener(this, [this] { Play(clear); });
}

// Looks only at blocks in the grid's generated list; emptied references are skipped.
bool HayBlocksField::AnyFalling() const {
  for (const auto& b : HayStackGridHandler::Instance()->GeneratedBlocks())
    if (b && b->IsMovable) return true;
  return false;
}

std::optional<MavoCore3d::SceneBuild3D::Gesture3D> HayBlocksField::Hint() const {
  HayStackGridHandler* grid = HayStackGridHandler::Instance();
  Camera* cam = Camera::main();
  // No hint while a block falls, as the column tops are still changing.
  if (!cam || grid->Items().empty() || !grid->Items().front() || AnyFalling()) return std::nullopt;
  // The lowest column top, the middle of the field first.
  const int middle = (grid->leftBound + grid->rightBound) / 2;
  // Starts one above the top, so a full column can never win and a field with no room is
  // recognised after the search.
  int bestX = 0, bestY = grid->topBound + 1;
  for (int d = 0; d <= grid->rightBound - grid->leftBound; ++d) {
    // Spreads outwards from the middle: with bounds 0 to 6 the order is 3, 3, 2, 4, 1, 5, 0, 6.
    // Visiting the middle twice changes nothing.
    for (int x : {middle - d, middle + d}) {
      if (x < grid->leftBound || x > grid->rightBound) continue;
      int y = grid->bottomBound;
      while (y <= grid->topBound && grid->GetTheGridElement(grid->OffsetXIndex(x), grid->OffsetYIndex(y))) ++y;
      // Strictly lower, so on equal heights the column nearer the middle stays, and the left one
      // of a pair.
      if (y < bestY) {
        bestX = x;
        bestY = y;
      }
    }
  }
  if (bestY > grid->topBound) return std::nullopt;
  auto* rt = grid->Items().front()->GetComponent<RectTransform>();
  if (!rt) return std::nullopt;
  const auto corners = rt->GetWorldCorners();
  const Canvas* canvas = rt->gameObject()->GetComponentInParent<Canvas>();
  // An overlay canvas is drawn without a camera, so none is passed for the conversion to screen
  // points.
  const Camera* seenBy = canvas && canvas->effectiveRenderMode() != RenderMode::ScreenSpaceOverlay ? canvas->worldCamera.get() : nullptr;
  // Corners 0 and 2 lie opposite each other, so half their sum is the item's centre.
  const Vector2 item = RectTransformUtility::WorldToScreenPoint(seenBy, (corners[0] + corners[2]) * 0.5f);
  // Uses the same depth as CreateDraggable::Depth, so the gesture starts where a press on the item
  // would create the block; z is then flattened to the field's plane.
  Vector3 from = cam->ScreenToWorldPoint({item.x, item.y, 10});
  from.z = 0;
  return MavoCore3d::SceneBuild3D::Gesture3D{from, Vector3(static_cast<float>(bestX), static_cast<float>(bestY), 0)};
}

}  // namespace game::HayBlocksGame::Scripts
