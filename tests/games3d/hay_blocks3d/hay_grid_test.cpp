// The hay-block grid, its blocks and their handlers on a small field: a 1120 x 640 screen seen
// by an orthographic camera 3.2 units high, so its edges are x = +-5.6 and y = +-3.2 and the
// grid runs from (-5, -3) to (3, 3). Blocks are bare boxes; frames are 0.02 s.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games3d/hay_blocks3d/BlockInputHandler.h"
#include "games3d/hay_blocks3d/BlockMovementController.h"
#include "games3d/hay_blocks3d/CreateDraggable.h"
#include "games3d/hay_blocks3d/HayStackGridHandler.h"
#include "engine/input/event_system.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/screen.h"
#include "engine/testing/harness.h"
#include "engine/tween/tween_animation.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui.h"

using namespace engine;
using namespace game::HayBlocksGame::Scripts;

namespace {

// The fall tests work out their distances from this frame length: a block falling at 1 unit per
// second moves 0.02 units in one step.
test::HarnessOptions FiftyFramesASecond() {
  test::HarnessOptions o;
  o.frameSeconds = 0.02;
  return o;
}

struct Offsets {
  int left = 0, right = 0, top = 0, bottom = 0;
};

// Gives each test a main camera, an empty grid and helpers that build blocks, press and drag them,
// and read cells in world units. The handlers are called directly with made-up pointer events, so
// no raycast decides what is hit.
class HayGrid : public ::testing::Test {
 protected:
  HayGrid() : h(FiftyFramesASecond()) {}
  void SetUp() override {
    Screen::SetResolution(1120, 640);
    // The MainCamera tag is what lets Camera::main() find this camera, and At(Vector3) turns world
    // points into screen points through it.
    auto* camGo = GameObject::Create("Main Camera");
    camGo->set_tag("MainCamera");
    camGo->transform()->set_position({0, 0, -10});
    auto* cam = camGo->AddComponent<Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 3.2f;
    grid = MakeGrid({});
  }
  // Only builds and returns the new grid; the caller has to store it in `grid`, because At, Placed
  // and the tests read the grid through that field and the old one has just been destroyed.
  HayStackGridHandler* MakeGrid(Offsets o) {
    if (grid) Destroy(grid->gameObject());
    // Held until the return, so that the offsets and the blocks group are set before the new
    // component starts up.
    BuildScope scope;
    auto* g = GameObject::Create("Grid")->AddComponent<HayStackGridHandler>();
    g->leftOffset = o.left;
    g->rightOffset = o.right;
    g->topOffset = o.top;
    g->bottomOffset = o.bottom;
    g->blocksGroup = GameObject::Create("Blocks")->transform();
    return g;
  }

  // A block of boxes at whole-unit offsets from its anchor, with dust.
  template <class Controller = BlockMovementController>
  Controller* Block(std::vector<Vector2Int> cells, Vector3 at) {
    BuildScope scope;  // fields first, as a template builds it
    auto* root = GameObject::Create("Block" + std::to_string(++made_));
    // The running number gives every block of a test its own name, starting with Block1.
    root->transform()->set_position(at);
    auto* boxes = GameObject::Create("Boxes", root->transform());
    auto* block = root->AddComponent<Controller>();
    // The order of `cells` becomes the order of both the boxes list and the children of Boxes, so
    // GetBoxes()[i] and GetChild(i) are the same box. The cells {0,0},{1,0} at (-2, 2) put box 0
    // at (-2, 2) and box 1 at (-1, 2).
    for (Vector2Int c : cells) {
      auto* b = GameObject::Create("Box", boxes->transform());
      b->transform()->set_localPosition({static_cast<float>(c.x), static_cast<float>(c.y), 0});
      block->boxes.emplace_back(b->AddComponent<Box>());
    }
    block->boxesParent = boxes->transform();
    auto* dust = GameObject::Create("Dust", root->transform())->AddComponent<ParticleSystem>();
    // The dust must be still until a landing starts it, or the isPlaying checks would pass without
    // one.
    dust->main.playOnAwake = false;
    block->dustParticles = dust;
    return block;
  }
  // A block standing registered where it is.
  BlockMovementController* Placed(std::vector<Vector2Int> cells, Vector3 at) {
    // Registering writes the boxes into the grid's cells with no fall, so a test can set up a pile
    // in a single frame.
    auto* b = Block(std::move(cells), at);
    b->RegisterBlock();
    return b;
  }
  // Takes a world cell and turns it into array indices, which count from the field's left and
  // bottom bounds: on the plain field (-5, -3) is index (0, 0). Gives null for an empty cell and
  // for one outside the array.
  Transform* At(int x, int y) const { return grid->GetTheGridElement(grid->OffsetXIndex(x), grid->OffsetYIndex(y)); }
  // Steps frames until the block stops being movable, which is how a landing shows. Call it after
  // the drop has begun. A failed ASSERT returns from this helper only, so the calling test goes on
  // to its own checks.
  void Land(BlockMovementController* b) {
    ASSERT_TRUE(h.StepUntil([b] { return !b->IsMovable; }, 10));
  }
  // The overload for pointer events: it fills in nothing but the screen position, which is all
  // these tests give the handlers.
  static PointerEventData At(Vector3 world) {
    PointerEventData e;
    Vector3 s = Camera::main()->WorldToScreenPoint(world);
    e.position = {s.x, s.y};
    return e;
  }
  // A press on `block`'s anchor, drags through `path` (world points), a release at the last.
  template <class Input = BlockInputHandler>
  void Move(BlockMovementController* block, std::vector<Vector3> path) {
    // A handler already on the block is reused, so a test can move the same block twice without
    // two handlers acting on it.
    auto* input = block->GetComponent<Input>();
    if (!input) input = block->gameObject()->template AddComponent<Input>();
    h.Step();  // its start
    // Pressing exactly on the anchor means the points of `path` are also the places the anchor is
    // dragged to.
    auto down = At(block->transform()->position());
    input->OnPointerDown(down);
    for (Vector3 p : path) {
      auto e = At(p);
      input->OnDrag(e);
      // Blocks carried on top follow in their own frame update, so each drag needs a frame for the
      // pile to catch up.
      h.Step();
    }
    // `path` must hold at least one point. No frame is stepped after the release, so a test can
    // check what the release did at once.
    auto up = At(path.back());
    input->OnPointerUp(up);
  }
  // A panel item making `cells` blocks.
  template <class Item = CreateSmoothDraggable>
  Item* MakeItem(std::vector<Vector2Int> cells) {
    auto* item = GameObject::Create("Item")->AddComponent<Item>();
    // The maker runs when a block is made, after this call has returned, so it holds its own copy
    // of `cells`. Blocks are built at the origin and the item puts them under the finger.
    item->SetObjectToCreate(Prefab("Made", [this, cells] { return Block(cells, Vector3(0.0f))->gameObject(); }));
    return item;
  }

  test::Harness h;
  HayStackGridHandler* grid = nullptr;
  int made_ = 0;
};

// --- the grid ---

TEST_F(HayGrid, BoundsComeFromTheScreenEdgesMovedByTheOffsets) {
  struct Case {
    Offsets offsets;
    int left, right, top, bottom, columns, rows;
  };
  // The right edge gives up two units more; the top offset adds where the others take away.
  const std::vector<Case> cases = {
      {{0, 0, 0, 0}, -5, 3, 3, -3, 9, 7},
      {{1, 1, 1, 1}, -6, 2, 4, -4, 9, 9},
      {{-1, 2, -2, -1}, -4, 1, 1, -2, 6, 4},
  };
  // Third case traced: left -5 + 1 = -4, right 3 - 2 = 1, top 3 - 2 = 1, bottom -3 + 1 = -2. Both
  // bounds belong to the field, so there are 1 - (-4) + 1 = 6 columns and 1 - (-2) + 1 = 4 rows.
  for (const Case& c : cases) {
    grid = MakeGrid(c.offsets);
    h.Step();
    EXPECT_EQ(grid->leftBound, c.left);
    EXPECT_EQ(grid->rightBound, c.right);
    EXPECT_EQ(grid->topBound, c.top);
    EXPECT_EQ(grid->bottomBound, c.bottom);
    EXPECT_EQ(grid->Columns(), c.columns);
    EXPECT_EQ(grid->Rows(), c.rows);
    EXPECT_EQ(grid->OffsetXIndex(c.left), 0);
    EXPECT_EQ(grid->OffsetYIndex(c.bottom), 0);
  }
}

TEST_F(HayGrid, CellsOutsideTheArrayReadEmptyAndAreNeverWritten) {
  auto* box = GameObject::Create("Lone")->transform();
  // One step past each side of the 9 x 7 array, whose indices run from 0 to 8 and from 0 to 6.
  // Writing, reading and removing there must all do no harm.
  for (Vector2Int cell : {Vector2Int{-1, 0}, Vector2Int{0, -1}, Vector2Int{9, 0}, Vector2Int{0, 7}}) {
    grid->SetTheGridElement(cell.x, cell.y, box);
    EXPECT_FALSE(grid->HasTheGridElement(cell.x, cell.y)) << cell.x << "," << cell.y;
    EXPECT_EQ(grid->GetTheGridElement(cell.x, cell.y), nullptr);
    grid->RemoveTheTracks(cell.x, cell.y);
  }
  EXPECT_TRUE(h.LogContains("outside the field"));
  // The last valid corner, which shows that the range check does not cut off the top row or the
  // right column.
  grid->SetTheGridElement(8, 6, box);
  EXPECT_TRUE(grid->HasTheGridElement(8, 6));
  grid->RemoveTheTracks(8, 6);
  EXPECT_FALSE(grid->HasTheGridElement(8, 6));
}

TEST_F(HayGrid, SnappingPutsThePileOnWholeUnits) {
  struct Case {
    Vector2 from, to;
  };
  // The two axes snap differently. x goes to the nearest unit with halves going down, so 2.5 gives
  // 2 and -0.5 gives -1, where RoundHalfEven would give 0. y goes down to the unit below, so 1.9
  // gives 1 and -0.2 gives -1.
  const std::vector<Case> cases = {
      {{2.5f, 1.9f}, {2, 1}}, {{2.51f, 1.9f}, {3, 1}}, {{-0.5f, -0.2f}, {-1, -1}}, {{-0.49f, 2.0f}, {0, 2}}};
  for (const Case& c : cases) {
    auto* b = Block({{0, 0}}, {c.from.x, c.from.y, 0.4f});
    // Empties the pile, so the block of the previous case is not snapped or counted again.
    grid->SetUpStackBlocks();
    grid->AddTheBlockToStack(b);
    // Adding the same block again must not put it in the pile twice.
    grid->AddTheBlockToStack(b);
    EXPECT_EQ(grid->stackBlocks.size(), 1u);
    grid->SnapAllTheBlocks();
    const Vector3 p = b->transform()->position();
    EXPECT_FLOAT_EQ(p.x, c.to.x) << c.from.x;
    EXPECT_FLOAT_EQ(p.y, c.to.y) << c.from.y;
    EXPECT_FLOAT_EQ(p.z, 0.4f);
  }
  grid->SetUpStackBlocks();
  EXPECT_TRUE(grid->IsTheDropIsValid());  // nothing carried
}

TEST_F(HayGrid, ThePanelGetsOneItemPerEntryAndItsAnimationStartsTheirs) {
  auto* panel = RectTransform::Create("Panel");
  auto* slide = panel->gameObject()->AddComponent<TweenAnimation>();
  slide->type = TweenAnimationType::Scale;
  slide->endValueV3 = Vector3(1.0f);
  slide->duration = 0.2f;
  // Neither the panel's animation nor the items' may start by itself; otherwise the scale checks
  // below could not tell who started them.
  slide->autoPlay = false;
  grid->itemsPanel = panel->transform();
  // Setup is tried three times: without a template, without entries, then with both. The first two
  // only log and leave no items behind, so it can be called again once the missing part is there.
  grid->InitializeTheUI();
  EXPECT_TRUE(h.LogContains("add the items panel and the item template"));
  grid->itemTemplate = Prefab("Item", [] {
    auto* item = RectTransform::Create("Item");
    item->gameObject()->AddComponent<CreateDraggable>()->imageComponent = item->gameObject()->AddComponent<Image>();
    auto* pop = item->gameObject()->AddComponent<TweenAnimation>();
    pop->type = TweenAnimationType::Scale;
    pop->endValueV3 = Vector3(0.5f);
    pop->duration = 0.2f;
    pop->autoPlay = false;
    return item->gameObject();
  });
  grid->InitializeTheUI();
  EXPECT_TRUE(h.LogContains("add the block entries"));
  EXPECT_TRUE(grid->Items().empty());

  for (int i = 0; i < 3; ++i) grid->blocksData.push_back({"", Prefab("Block" + std::to_string(i), [] { return GameObject::Create("B"); })});
  grid->InitializeTheUI();
  ASSERT_EQ(grid->Items().size(), 3u);
  for (int i = 0; i < 3; ++i) {
    auto* item = grid->Items()[static_cast<size_t>(i)].get();
    EXPECT_EQ(item->transform()->parent(), panel->transform());
    // Each item's animation gets an id with its own index, which keeps the items' animations
    // apart.
    EXPECT_EQ(item->GetComponent<TweenAnimation>()->id, "Hay" + std::to_string(i));
    EXPECT_TRUE(item->GetComponent<CreateDraggable>()->template_ == grid->blocksData[static_cast<size_t>(i)].blockTemplate);
  }
  // Longer than the 0.2 s pop, so a scale still at 1 proves that no item has started on its own.
  h.Advance(0.5);
  for (const auto& item : grid->Items()) EXPECT_FLOAT_EQ(item->transform()->localScale().x, 1);
  slide->Play();
  // Leaves room for the panel's 0.2 s and the items' 0.2 s even if they run one after the other.
  h.Advance(0.6);
  for (const auto& item : grid->Items()) EXPECT_NEAR(item->transform()->localScale().x, 0.5f, 1e-3f);
}

// --- falling and landing ---

TEST_F(HayGrid, AFallingBlockRestsOnTheCellAboveWhatItMeetsOrOnTheBottomRow) {
  // Stands on the top row, y = 3, so a block resting on it sits at y = 4, outside the array. It
  // must still stop there although its cell cannot be recorded.
  Placed({{0, 0}}, {1, 3, 0});
  auto* onTop = Block({{0, 0}}, {1, 4, 0});
  onTop->DropInToTheGrid();
  h.Step();
  Land(onTop);
  EXPECT_FLOAT_EQ(onTop->transform()->position().y, 4);
  EXPECT_EQ(At(1, 4), nullptr);  // above the top row: not recorded
  // On an empty column it goes down to the bottom row.
  auto* bar = Block({{0, 0}, {1, 0}}, {-2, 2, 0});
  bar->DropInToTheGrid();
  Land(bar);
  EXPECT_EQ(bar->transform()->position(), Vector3(-2, -3, 0));
  EXPECT_EQ(At(-2, -3), bar->boxesParent->GetChild(0));
  EXPECT_EQ(At(-1, -3), bar->boxesParent->GetChild(1));
  // GetRow holds the index along x and GetCol the index along y: the box at (-1, -3) has row
  // OffsetXIndex(-1) and column 0.
  EXPECT_EQ(bar->GetBoxes()[1]->GetRow(), grid->OffsetXIndex(-1));
  EXPECT_EQ(bar->GetBoxes()[1]->GetCol(), 0);
}

// The gain is a tenth of the starting speed and does not compound: step n covers 0.02 * (1 +
// 0.1n), so step 0 is 0.02 and step 10 is 0.04. The twelve steps add up to about 0.37 units, far
// too few to land.
TEST_F(HayGrid, TheFallGainsATenthOfItsSpeedEachFrame) {
  auto* b = Block({{0, 0}}, {0, 3, 0});
  b->fallSpeed = 1;
  h.Step();
  // Step 0 is taken as the fall starts, with the last frame's time.
  b->DropInToTheGrid();
  // ys[0] is the height before the drop and ys[1] the height right after it, so ys[n] - ys[n + 1]
  // is the length of step n.
  std::vector<float> ys = {3, b->transform()->position().y};
  for (int i = 0; i < 11; ++i) {
    h.Step();
    ys.push_back(b->transform()->position().y);
  }
  for (int n : {0, 1, 5, 10}) EXPECT_NEAR(ys[static_cast<size_t>(n)] - ys[static_cast<size_t>(n) + 1], 0.02f * (1 + 0.1f * static_cast<float>(n)), 1e-4f) << n;
}

TEST_F(HayGrid, OnlyTheCarriedPilesLastLandingRaisesDustAndASecondDrop) {
  struct Case {
    bool anotherPileCarried;
    int drops;
    bool dust;
  };
  for (const Case& c : {Case{false, 2, true}, Case{true, 1, false}}) {
    grid->SetUpStackBlocks();
    // This block is only in the pile and never lands, so the pile still has a member when `b`
    // comes down. With an empty pile `b` counts as the last landing and the event fires a second
    // time.
    if (c.anotherPileCarried) grid->AddTheBlockToStack(Block({{0, 0}}, {3, 3, 0}));
    int drops = 0;
    auto token = grid->onDropEvent.AddListener([&drops] { ++drops; });
    auto* b = Block({{0, 0}}, {-4, 0, 0});
    b->DropInToTheGrid();
    Land(b);
    // The listener refers to this round's `drops`, so it must go before that variable does.
    grid->onDropEvent.RemoveListener(token);
    EXPECT_EQ(drops, c.drops) << c.anotherPileCarried;
    EXPECT_EQ(b->dustParticles->isPlaying(), c.dust) << c.anotherPileCarried;
    EXPECT_EQ(b->SortingOrder(), 0);
  }
}

TEST_F(HayGrid, TheSmoothBlocksSquashLeavesItsDepthAlone) {
  auto* b = Block<BlockSmoothMovementController>({{0, 0}}, {0, -1, 0});
  b->transform()->set_localScale({1, 1, 2});
  h.Step();
  // The 7 for depth is there to be noticed: if the squash used it, z would leave 2, and the scale
  // of 2 set above also tells "unchanged" from a reset to 1.
  b->tweenScale = {0.5f, -0.5f, 7};
  b->DropInToTheGrid();
  Land(b);
  // Three frames after landing the squash is still under way and x is wider than normal; half a
  // second later it has returned to 1.
  h.Step(3);
  EXPECT_GT(b->transform()->localScale().x, 1.05f);
  EXPECT_FLOAT_EQ(b->transform()->localScale().z, 2);
  h.Advance(0.5);
  EXPECT_NEAR(b->transform()->localScale().x, 1, 1e-3f);
  EXPECT_FLOAT_EQ(b->transform()->localScale().z, 2);
}

// --- moving a pile ---

// An L whose upper box comes first: the block on its far box is still taken along.
TEST_F(HayGrid, APickUpTakesEveryBlockRestingOnTheShape) {
  // The boxes stand at (-1, -2), (-1, -3) and (0, -3). `onTop` rests on the first and `onFar` on
  // the last, so the search has to go over every box and not stop at the upper one.
  auto* l = Block({{0, 1}, {0, 0}, {1, 0}}, {-1, -3, 0});
  l->RegisterBlock();
  auto* onFar = Placed({{0, 0}}, {0, -2, 0});
  auto* onTop = Placed({{0, 0}}, {-1, -1, 0});
  grid->SetUpStackBlocks();
  l->UpdateStackPositions();
  ASSERT_EQ(grid->stackBlocks.size(), 3u);
  // The shape picked up comes last in the pile, after the blocks it carries.
  EXPECT_EQ(grid->stackBlocks.back().get(), l);
  EXPECT_TRUE(onFar->toMoveRelatively);
  EXPECT_TRUE(onTop->toMoveRelatively);
  EXPECT_EQ(l->SortingOrder(), 1);
  // They follow the shape every frame.
  l->transform()->set_position({2, 0, 0});
  // Moving the shape does not move the others until a frame runs. The shape went by (3, 3), so (0,
  // -2) becomes (3, 1) and (-1, -1) becomes (2, 2).
  h.Step();
  EXPECT_EQ(onFar->transform()->position(), Vector3(3, 1, 0));
  EXPECT_EQ(onTop->transform()->position(), Vector3(2, 2, 0));
}

TEST_F(HayGrid, APileLetGoOverItsOwnOldCellsFallsBackAndOneOverAnotherBlockSpringsBack) {
  auto* low = Placed({{0, 0}}, {0, -3, 0});
  auto* high = Placed({{0, 0}}, {0, -2, 0});
  auto* other = Placed({{0, 0}}, {2, -3, 0});
  int refused = 0;
  grid->onInCorrectPlacementEvent.AddListener([&refused] { ++refused; });

  // One up: the lower block lands on the upper one's old cell; both fall back.
  Move(low, {{0, -2.6f, 0}, {0, -2, 0}});
  EXPECT_EQ(refused, 0);
  EXPECT_EQ(low->GetBoxes()[0]->GetRow(), -1);  // its old cell is let go of
  Land(low);
  Land(high);
  EXPECT_EQ(At(0, -3), low->boxesParent->GetChild(0));
  EXPECT_EQ(At(0, -2), high->boxesParent->GetChild(0));

  // Onto the other block: back where it was, every cell as before.
  Move(low, {{1, -3, 0}, {2, -3, 0}});
  EXPECT_EQ(refused, 1);
  EXPECT_EQ(low->transform()->position(), Vector3(0, -3, 0));
  EXPECT_FALSE(high->toMoveRelatively);
  h.Step();
  EXPECT_EQ(high->transform()->position(), Vector3(0, -2, 0));
  EXPECT_EQ(At(0, -3), low->boxesParent->GetChild(0));
  EXPECT_EQ(At(2, -3), other->boxesParent->GetChild(0));
  EXPECT_FALSE(low->IsMovable);
}

TEST_F(HayGrid, AFallingBlockCannotBeTakenUntilItLands) {
  auto* b = Block({{0, 0}}, {0, 3, 0});
  auto* input = b->gameObject()->AddComponent<BlockInputHandler>();
  h.Step();
  b->DropInToTheGrid();
  int presses = 0;
  grid->onPointerDownEvent.AddListener([&presses] { ++presses; });
  auto e = At(b->transform()->position());
  input->OnPointerDown(e);
  EXPECT_FALSE(input->IsDragging);
  EXPECT_EQ(presses, 0);
  // The release that belongs to an ignored press must not disturb the fall either; the block still
  // has to reach the bottom row.
  input->OnPointerUp(e);
  Land(b);
  EXPECT_EQ(b->transform()->position(), Vector3(0, -3, 0));
  // The block has moved since the first press, so the event needs its new screen position.
  e = At(b->transform()->position());
  input->OnPointerDown(e);
  EXPECT_TRUE(input->IsDragging);
  EXPECT_EQ(presses, 1);
}

TEST(HayRounding, HalvesGoToTheEvenNumber) {
  const std::vector<std::pair<float, float>> cases = {{2.5f, 2}, {3.5f, 4}, {-2.5f, -2}, {-3.5f, -4}, {2.49f, 2},
                                                      {2.51f, 3}, {0.5f, 0}, {-0.6f, -1}, {4, 4}};
  for (auto [v, want] : cases) EXPECT_FLOAT_EQ(RoundHalfEven(v), want) << v;
}

TEST_F(HayGrid, ThePlainHandlerMovesInWholeUnitsTheSmoothOneFreely) {
  struct Case {
    bool smooth;
    float x, want;
  };
  // While dragging, the plain handler rounds halves to the even number, 2.5 to 2 and 3.5 to 4, and
  // y from 0.2 to 0. Column 4 lies past the right bound of 3, so a drag is not held inside the
  // field.
  for (const Case& c : {Case{false, 2.5f, 2}, Case{false, 3.5f, 4}, Case{true, 2.3f, 2.3f}}) {
    auto* b = Placed({{0, 0}}, {0, -3, 0});
    BlockInputHandler* input = c.smooth ? b->gameObject()->AddComponent<BlockSmoothInputHandler>()
                                        : b->gameObject()->AddComponent<BlockInputHandler>();
    h.Step();
    auto down = At({0, -3, 0});
    input->OnPointerDown(down);
    auto drag = At({c.x, 0.2f, 0});
    input->OnDrag(drag);
    EXPECT_NEAR(b->transform()->position().x, c.want, 1e-4f) << c.x;
    EXPECT_NEAR(b->transform()->position().y, c.smooth ? 0.2f : 0.0f, 1e-4f);
    input->OnPointerUp(drag);
    Land(b);
    grid->RemoveAllBlocksFromGrid();
    // Clearing the grid empties the cells but leaves a block that did not come from a panel item
    // standing, so it is destroyed here before the next case uses the same column.
    Destroy(b->gameObject());
    h.Step();
  }
}

// --- panel items ---

TEST_F(HayGrid, ThePanelItemsBlockGoesToItsColumnOnReleaseAndFallsFromThere) {
  struct Case {
    Vector3 at;
    float column;
  };
  for (const Case& c : {Case{{2.5f, 1.3f, 0}, 2}, Case{{2.51f, 1.3f, 0}, 3}}) {
    h.Step();
    auto* item = MakeItem({{0, 0}});
    auto down = At({4.8f, 0, 0});
    item->OnPointerDown(down);
    auto drag = At(c.at);
    item->OnDrag(drag);
    // Only x is snapped on release, to 2 or 3. y keeps its 1.3, so the block does not jump up or
    // down before it falls.
    item->OnPointerUp(drag);
    auto* block = item->InstantiatedObject->GetComponent<BlockMovementController>();
    ASSERT_NE(block, nullptr);
    EXPECT_FLOAT_EQ(block->transform()->position().x, c.column);
    // Its fall starts from 1.3 with the first step taken at once.
    EXPECT_NEAR(block->transform()->position().y, 1.3f - 0.02f, 1e-4f);
    EXPECT_TRUE(block->IsMovable);
    Land(block);
    EXPECT_EQ(block->transform()->position(), Vector3(c.column, -3, 0));
    EXPECT_EQ(grid->GeneratedBlocks().size(), 1u);
    grid->RemoveAllBlocksFromGrid();
    h.Step();
  }
}

TEST_F(HayGrid, APressWithoutADragKeepsABlockThatFitsAndShakesAwayOneThatDoesNot) {
  struct Case {
    Vector3 finger;
    bool kept;
  };
  // Off the right of the field, above its top, and the plain item's whole units inside it.
  for (const Case& c : {Case{{0, 0, 0}, true}, Case{{4.6f, 0, 0}, false}, Case{{0, 3.4f, 0}, false}}) {
    auto* item = MakeItem<CreateDraggable>({{0, 0}});
    int refused = 0, ups = 0;
    auto t1 = grid->onInCorrectPlacementEvent.AddListener([&refused] { ++refused; });
    auto t2 = grid->onPointerUpEvent.AddListener([&ups] { ++ups; });
    auto e = At(c.finger);
    item->OnPointerDown(e);
    // A Ref turns false when its object is destroyed, which makes it usable after the shake; a
    // plain pointer would dangle.
    Ref<GameObject> made = item->InstantiatedObject;
    ASSERT_TRUE(made);
    EXPECT_EQ(made->transform()->parent(), grid->blocksGroup.get());
    item->OnPointerUp(e);
    EXPECT_EQ(ups, 1);
    // A refusal is reported at the release itself, while the block goes away only after its shake.
    // The pointer-up event fires in both cases.
    EXPECT_EQ(refused, c.kept ? 0 : 1);
    h.Advance(0.6);  // the shake
    EXPECT_EQ(static_cast<bool>(made), c.kept) << c.finger.x << "," << c.finger.y;
    EXPECT_EQ(grid->GeneratedBlocks().size(), c.kept ? 1u : 0u);
    // Both listeners refer to counters of this round, and the same grid serves the next one.
    grid->onInCorrectPlacementEvent.RemoveListener(t1);
    grid->onPointerUpEvent.RemoveListener(t2);
    grid->RemoveAllBlocksFromGrid();
    h.Step();
  }
}

TEST_F(HayGrid, EachItemNumbersTheBlocksItMakesFromNought) {
  auto* item = MakeItem({{0, 0}});
  for (int i = 0; i < 3; ++i) {
    // Each press is in a column of its own, -2, -1 and 0, so no block meets another and every one
    // fits.
    auto e = At({static_cast<float>(i) - 2, 0, 0});
    item->OnPointerDown(e);
    item->OnPointerUp(e);
  }
  // The suffix is the count before this block was made, so the third block ends in 2 while the
  // count is 3.
  EXPECT_EQ(item->InstantiatedObject->name(), "Made(Clone)_2");
  EXPECT_EQ(item->CreatedCount(), 3);
}

// A drop ends the drag over an item after the release: it only lets go, never checks again.
TEST_F(HayGrid, ADropOverAnItemLeavesTheBlocksInTheFieldAlone) {
  auto* first = MakeItem({{0, 0}});
  auto* second = MakeItem({{0, 0}});
  auto e = At({-3, -3, 0});
  first->OnPointerDown(e);
  first->OnPointerUp(e);
  Ref<GameObject> older = first->InstantiatedObject;
  h.Advance(0.5);
  auto f = At({1, 0, 0});
  second->OnPointerDown(f);
  second->OnPointerUp(f);
  Ref<GameObject> newer = second->InstantiatedObject;
  first->OnDrop(f);   // let go over the first item: its older block stands in the field
  second->OnDrop(f);  // and over the second: its block has just started falling
  // Longer than the 0.6 s allowed for a shake elsewhere, so a block wrongly refused by the drop
  // would be gone by now.
  h.Advance(0.7);
  ASSERT_TRUE(older);
  ASSERT_TRUE(newer);
  EXPECT_FALSE(first->InstantiatedObject);
  EXPECT_FALSE(second->InstantiatedObject);
  EXPECT_EQ(grid->GeneratedBlocks().size(), 2u);
  auto* b = newer->GetComponent<BlockMovementController>();
  Land(b);
  EXPECT_EQ(newer->transform()->position(), Vector3(1, -3, 0));
  EXPECT_EQ(older->transform()->position(), Vector3(-3, -3, 0));
}

TEST_F(HayGrid, ClearingHidesTheBlocksMadeFromThePanelEvenFallingOnesAndEmptiesTheField) {
  auto* item = MakeItem({{0, 0}});
  auto e = At({0, -3, 0});
  item->OnPointerDown(e);
  item->OnPointerUp(e);
  Ref<GameObject> landed = item->InstantiatedObject;
  h.Advance(0.3);
  auto f = At({0, 2, 0});
  item->OnPointerDown(f);
  item->OnPointerUp(f);
  Ref<GameObject> falling = item->InstantiatedObject;
  h.Step();
  // Makes sure the second block is still in the air, since clearing has to deal with a landed
  // block and a falling one alike.
  ASSERT_TRUE(falling->GetComponent<BlockMovementController>()->IsMovable);
  auto* stray = Placed({{0, 0}}, {-5, -3, 0});  // in the scene from the start

  grid->RemoveAllBlocksFromGrid();
  // Accepts a block that was destroyed as well as one that was only switched off.
  EXPECT_FALSE(landed && landed->activeSelf());
  EXPECT_FALSE(falling && falling->activeSelf());
  // A block that did not come from a panel item stays visible, but its cell is emptied like the
  // rest.
  EXPECT_TRUE(stray->gameObject()->activeSelf());
  EXPECT_EQ(At(-5, -3), nullptr);
  EXPECT_TRUE(grid->stackBlocks.empty());
  // Time in which the cleared falling block would have landed had it gone on. If it had recorded a
  // cell in column 0, the next block would come to rest above row -3.
  h.Advance(1.0);
  item->OnPointerDown(f);
  item->OnPointerUp(f);
  auto* next = item->InstantiatedObject->GetComponent<BlockMovementController>();
  Land(next);
  EXPECT_EQ(next->transform()->position(), Vector3(0, -3, 0));
}

}  // namespace
