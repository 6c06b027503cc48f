// The hay field as built: its grid at 1280 x 720, the four panel items, a finger dragging a
// shape onto the field (it lands on the grass row) or letting go on the panel (it goes away),
// stacking, the clear button, the idle hand and the way back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games3d/hay_blocks3d/BlockMovementController.h"
#include "games3d/hay_blocks3d/CreateDraggable.h"
#include "games3d/hay_blocks3d/HayBlocksField.h"
#include "games3d/hay_blocks3d/HayStackGridHandler.h"
#include "minigame/ShellHooks.h"
#include "minigame/helpers3d/Scene3DController.h"
#include "minigame/touch/IdleHint.h"
#include "engine/input/test_pointer.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/testing/harness.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "scenes/scenes.h"

using namespace engine;
using namespace game::HayBlocksGame::Scripts;

namespace {

class HayBlocksScene : public ::testing::Test {
 protected:
  void SetUp() override {
    scenes::RegisterAll();
    Screen::SetResolution(1280, 720);
    ASSERT_TRUE(h.LoadScene("HayBlocks3D"));
    h.Advance(1.0);  // the panel pops in
    grid = HayStackGridHandler::Instance();
    field = FindObjectOfType<HayBlocksField>();
    ASSERT_NE(field, nullptr);
  }
  // The middle of panel item i on screen.
  Vector2 ItemPoint(size_t i) {
    auto* rt = grid->Items().at(i)->GetComponent<RectTransform>();
    const auto c = rt->GetWorldCorners();
    auto* canvas = rt->gameObject()->GetComponentInParent<Canvas>();
    return RectTransformUtility::WorldToScreenPoint(canvas->worldCamera.get(), (c[0] + c[2]) * 0.5f);
  }
  static Vector2 Cell(float x, float y) { return test::Pointer::ScreenOf({x, y, 0}); }
  void DragItem(size_t i, Vector2 to) {
    test::Pointer(h).Drag(ItemPoint(i), to, 12);
    h.Advance(2.0);
  }
  std::vector<BlockMovementController*> Blocks() { return FindObjectsOfType<BlockMovementController>(); }
  // Whether a box stands in world cell (x, y).
  bool Taken(int x, int y) { return grid->GetTheGridElement(grid->OffsetXIndex(x), grid->OffsetYIndex(y)) != nullptr; }

  test::Harness h;
  HayStackGridHandler* grid = nullptr;
  HayBlocksField* field = nullptr;
};

TEST_F(HayBlocksScene, TheFieldIsTwelveBySixCellsLeftOfThePanel) {
  EXPECT_EQ(grid->leftBound, -7);
  EXPECT_EQ(grid->rightBound, 4);
  EXPECT_EQ(grid->topBound, 2);
  EXPECT_EQ(grid->bottomBound, -3);
  EXPECT_EQ(grid->Columns(), 12);
  EXPECT_EQ(grid->Rows(), 6);
  ASSERT_EQ(grid->Items().size(), 4u);
  // Every item is right of the field's last column and lies inside the screen.
  const float lastColumnEdge = Cell(4.5f, 0).x;
  for (size_t i = 0; i < 4; ++i) {
    const Vector2 p = ItemPoint(i);
    EXPECT_GT(p.x, lastColumnEdge) << i;
    EXPECT_GT(p.y, 0) << i;
    EXPECT_LT(p.y, 720) << i;
  }
}

// The shapes dragged on the field land on the grass row and on one another; let go on the panel
// a shape goes away; the clear button empties the field.
TEST_F(HayBlocksScene, ShapesDraggedInFallAndStackAndTheClearButtonEmptiesTheField) {
  DragItem(0, Cell(-2, 1));
  ASSERT_EQ(Blocks().size(), 1u);
  EXPECT_TRUE(Taken(-2, -3));
  DragItem(2, Cell(-2, 1));  // the tower lands on the single
  EXPECT_TRUE(Taken(-2, -2));
  EXPECT_TRUE(Taken(-2, -1));
  EXPECT_EQ(Blocks().size(), 2u);

  DragItem(3, ItemPoint(1));  // let go on the panel
  EXPECT_EQ(Blocks().size(), 2u);

  auto* clear = grid->deleteButton.get();
  ASSERT_NE(clear, nullptr);
  auto c = clear->gameObject()->GetComponent<RectTransform>()->GetWorldCorners();
  test::Pointer(h).Tap(RectTransformUtility::WorldToScreenPoint(
      clear->gameObject()->GetComponentInParent<Canvas>()->worldCamera.get(), (c[0] + c[2]) * 0.5f));
  h.Step(2);
  EXPECT_TRUE(Blocks().empty());
  EXPECT_FALSE(Taken(-2, -3));
  DragItem(1, Cell(0, 2));
  EXPECT_TRUE(Taken(0, -3));
  EXPECT_TRUE(Taken(1, -3));
}

// A placed block picked up carries what rests on it; let go over another block it springs back.
TEST_F(HayBlocksScene, APileMovesAsOneAndSpringsBackFromATakenPlace) {
  DragItem(0, Cell(-4, 0));
  DragItem(0, Cell(-4, 1));
  DragItem(0, Cell(0, 0));
  ASSERT_TRUE(Taken(-4, -2));
  test::Pointer(h).Drag(Cell(-4, -3), Cell(0, -3), 12);  // onto the third single
  h.Advance(1.5);
  EXPECT_TRUE(Taken(-4, -3));
  EXPECT_TRUE(Taken(-4, -2));
  test::Pointer(h).Drag(Cell(-4, -3), Cell(2, 0), 12);
  h.Advance(2.0);
  EXPECT_FALSE(Taken(-4, -3));
  EXPECT_FALSE(Taken(-4, -2));
  EXPECT_TRUE(Taken(2, -3));
  EXPECT_TRUE(Taken(2, -2));
}

TEST_F(HayBlocksScene, TheIdleHandShowsADragFromThePanelToTheField) {
  auto* hint = FindObjectOfType<game::Common::Scripts::IdleHint>();
  ASSERT_NE(hint, nullptr);
  h.Advance(hint->idleSeconds + 1);
  EXPECT_TRUE(hint->Showing());
  auto g = field->Hint();
  ASSERT_TRUE(g);
  EXPECT_GT(g->from.x, static_cast<float>(grid->rightBound));
  EXPECT_FLOAT_EQ(g->to.y, static_cast<float>(grid->bottomBound));
  // Nothing is shown while a block is on its way down.
  test::Pointer finger(h);
  finger.Press(ItemPoint(0));
  finger.Move(Cell(0, 2));
  finger.Release(Cell(0, 2));
  EXPECT_FALSE(field->Hint());
  h.Advance(2.0);
  ASSERT_TRUE(field->Hint());
  EXPECT_FLOAT_EQ(field->Hint()->to.y, static_cast<float>(grid->bottomBound));
}

TEST_F(HayBlocksScene, TheBackButtonLeavesForTheSelection) {
  std::vector<std::string> switched;
  game::ShellHooks::SwitchScene = [&switched](const std::string& scene, bool) { switched.push_back(scene); };
  auto* back = FindObjectOfType<game::MavoCore3d::Scene3DController>();
  ASSERT_NE(back, nullptr);
  ASSERT_TRUE(back->_backButton);
  auto* rt = back->_backButton->GetComponent<RectTransform>();
  const auto c = rt->GetWorldCorners();
  test::Pointer(h).Tap(RectTransformUtility::WorldToScreenPoint(nullptr, (c[0] + c[2]) * 0.5f));
  h.Advance(1.0);
  EXPECT_EQ(switched, std::vector<std::string>{"SelectionScene"});
  game::ShellHooks::SwitchScene = nullptr;
}

}  // namespace
