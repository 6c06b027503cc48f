// Bakery ingredients and the mixing step on the touch fixture's screen (100 pixels a unit): an
// ingredient is a root with its draggable part as child 0, the bowl a container beside it.
#include <gtest/gtest.h>

#include <string>

#include "minigame/bakery/ItemDragDrop.h"
#include "minigame/bakery/MixingStyleGameSetup.h"
#include "engine/anim/animator_data.h"
#include "engine/testing/harness.h"
#include "tests/minigame/touch/touch_fixture.h"

using namespace engine;
using engine::test::Harness;
using game::Bakery::Direction;
using game::Bakery::IdleAnimationHandler;
using game::Bakery::ItemDragDrop;
using game::Bakery::ItemDragDropGroup;
using game::Bakery::MixingStyleGameSetup;
using touchkit::ExpectNear;
using touchkit::TouchScene;

namespace {

// The harness is declared before the scene because members are built in that order and the scene
// is made from it; they are taken down the other way round.
struct ItemsTest : ::testing::Test {
  Harness h;
  TouchScene scene{h};
  Vector2 At(Vector3 w) { return TouchScene::Screen(w); }

  // An ingredient resting at `at`, its part 1 x 1 and tagged for the bowl.
  ItemDragDrop* Item(const std::string& name, Vector2 at, ItemDragDrop::EntryExitAnimationType entry,
                     Direction from) {
    auto* root = GameObject::Create(name);
    // The root stays off while its part and fields are put in place and is switched on last, so
    // whatever the components do on waking finds the entry type and direction already set.
    root->SetActive(false);
    root->transform()->set_position({at, 0});
    auto* part = GameObject::Create("Part", root->transform());
    part->AddComponent<SpriteRenderer>();
    part->AddComponent<BoxCollider2D>()->set_size({1, 1});
    auto* drag = part->AddComponent<touchkit::Draggable>();
    drag->tagToCompare = "Bowl";
    drag->dragDelay = 0.02f;
    auto* item = root->AddComponent<ItemDragDrop>();
    item->_entryType = entry;
    item->_entryDirection = from;
    item->_moveToPosition = {0, 2, 0};
    root->SetActive(true);
    return item;
  }
};

}  // namespace

TEST_F(ItemsTest, AnItemComesInFromItsEdgeOrGrowsAndOnlyThenCanBeDragged) {
  struct Case {
    ItemDragDrop::EntryExitAnimationType type;
    Direction from;
    Vector3 startOffset;
    double seconds;
  };
  using T = ItemDragDrop::EntryExitAnimationType;
  // The expected times of the two moves come from one speed, 25.6 units a second: 25.6 units from
  // the right take 1 s, and 11.52 units from the bottom take 11.52 / 25.6 = 0.45 s. Growing covers
  // no distance and takes 0.5 s.
  const Case cases[] = {{T::Move, Direction::Right, {25.6f, 0, 0}, 1.0},
                        {T::Move, Direction::Bottom, {0, -11.52f, 0}, 0.45},
                        {T::Scale, Direction::Left, {0, 0, 0}, 0.5}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(n);
    ItemDragDrop* item = Item("Item" + std::to_string(n++), {-2, 0}, c.type, c.from);
    int entered = 0;
    item->_onEnter.AddListener([&] { ++entered; });
    Transform* part = item->AnimatorTransform();
    ASSERT_NE(part, nullptr);
    EXPECT_FALSE(part->gameObject()->activeSelf()) << "hidden until brought in";
    item->Initialize();
    EXPECT_TRUE(part->gameObject()->activeSelf());
    ExpectNear(part->localPosition(), c.startOffset);
    h.Advance(c.seconds * 0.5);
    EXPECT_EQ(entered, 0);
    h.Advance(c.seconds * 0.5 + 0.1);
    EXPECT_EQ(entered, 1);
    ExpectNear(part->localPosition(), {0, 0, 0}, 1e-3f);
    ExpectNear(part->localScale(), {1, 1, 1}, 1e-3f);
    EXPECT_TRUE(item->Drag()->isDraggable);
    Destroy(item->gameObject());
    h.Step();
  }
}

TEST_F(ItemsTest, TheIdleHintLoopsOnceAPressStopsItAndAWrongDropStartsItAgainOnlyIfItHadRun) {
  ItemDragDrop* item = Item("Flour", {-2, 0}, ItemDragDrop::EntryExitAnimationType::Scale, Direction::Left);
  ItemDragDrop* plain = Item("Sugar", {2, 0}, ItemDragDrop::EntryExitAnimationType::Scale, Direction::Left);
  item->Initialize();
  plain->Initialize();
  h.Advance(0.7);
  item->PlayIdleAnimation();
  h.Advance(0.3);
  // The tween count is the witness here: a hint started again on top of itself would leave extra
  // tweens running, which IdlePlaying could not show.
  const int tweens = tween::ActiveCount();
  item->PlayIdleAnimation();
  EXPECT_EQ(tween::ActiveCount(), tweens) << "a second call while it loops changes nothing";
  h.Advance(2.2);
  EXPECT_TRUE(item->IdlePlaying()) << "it loops";
  // A press during the hop puts the part back at its place.
  h.Advance(0.25);
  Transform* part = item->AnimatorTransform();
  // The part is 0.3 + 2.2 + 0.25 = 2.75 s into the hint. It has to be off its place here, or the
  // return to zero below would prove nothing. No time passes after the press, so that return must
  // be immediate.
  ASSERT_GT(part->localPosition().y, 0.1f);
  scene.pointer.Press(At(part->position()));
  EXPECT_FALSE(item->IdlePlaying());
  ExpectNear(part->localPosition(), {0, 0, 0}, 1e-3f);
  // Let go on the table: it goes back and starts wiggling again.
  for (int i = 1; i <= 6; ++i) scene.pointer.Move(At({-2, -2.0f * i / 6, 0}));
  scene.pointer.Release(At({-2, -2, 0}));
  h.Advance(1.2);
  EXPECT_TRUE(item->IdlePlaying());
  // One that never wiggled stays still after a wrong drop.
  scene.DragAndDrop({2, 0}, {2, -2}, h);
  EXPECT_FALSE(plain->IdlePlaying());
}

TEST_F(ItemsTest, ADropInTheBowlPoursAndTheGroupSwitchLeavesFinishedItemsLocked) {
  TouchScene::MakeContainer("Bowl", {3, 2}, "Bowl", {2, 2});
  ItemDragDrop* flour = Item("Flour", {-2, 0}, ItemDragDrop::EntryExitAnimationType::Scale, Direction::Left);
  ItemDragDrop* sugar = Item("Sugar", {0, 0}, ItemDragDrop::EntryExitAnimationType::Scale, Direction::Left);
  int before = 0, after = 0;
  flour->_beforeMoving.AddListener([&] { ++before; });
  flour->_afterMoving.AddListener([&] { ++after; });
  // The target is local to the root, which stands at x = -2, so the pour goes to x = -2 + 5 = 3
  // and y = 2, the bowl's centre.
  flour->_moveToPosition = {5, 2, 0};
  auto* group = GameObject::Create("Group")->AddComponent<ItemDragDropGroup>();
  group->_allItems = {flour, sugar};
  auto* hint = GameObject::Create("Hint")->AddComponent<IdleAnimationHandler>();
  hint->_allItems = {flour, sugar};
  flour->Initialize();
  sugar->Initialize();
  h.Advance(0.7);
  scene.DragAndDrop({-2, 0}, {3, 2}, h);
  ASSERT_TRUE(flour->IsComplete());
  EXPECT_EQ(before, 1);
  EXPECT_EQ(after, 1);
  EXPECT_FALSE(flour->Drag()->isDraggable);
  // Sugar is the control: its flag goes off and on again, which shows that the group switch works,
  // so flour staying locked is due to its being complete.
  group->DisableDraggables();
  EXPECT_FALSE(sugar->Drag()->isDraggable);
  group->EnableDraggables();
  EXPECT_TRUE(sugar->Drag()->isDraggable);
  EXPECT_FALSE(flour->Drag()->isDraggable) << "a finished item stays locked";
  hint->PlayNextIdle();
  EXPECT_FALSE(flour->IdlePlaying());
  EXPECT_TRUE(sugar->IdlePlaying()) << "the next one still to be used wiggles";
}

TEST_F(ItemsTest, AnItemLeavesByItsExitEdgeFromWhereItPoured) {
  ItemDragDrop* item = Item("Eggs", {0, 0}, ItemDragDrop::EntryExitAnimationType::Scale, Direction::Left);
  item->_exitType = ItemDragDrop::EntryExitAnimationType::Move;
  item->_exitDirection = Direction::Top;
  item->_moveToPosition = {1, 2, 0};
  int exits = 0;
  item->_onExit.AddListener([&] { ++exits; });
  item->Initialize();
  h.Advance(0.7);
  // Putting the part at its pour target by hand takes the place of a drop and gives the exit a
  // known start. The exit edge is measured from the root, so the end is y = 11.52 and not 2 +
  // 11.52, while x keeps its 1.
  item->AnimatorTransform()->set_localPosition(item->_moveToPosition);
  item->ExitItem();
  // 11.52 - 2 units at 25.6 a second.
  h.Advance(9.52 / 25.6 + 0.05);
  EXPECT_EQ(exits, 1);
  ExpectNear(item->AnimatorTransform()->localPosition(), {1, 11.52f, 0}, 1e-3f);
}

// --- Mixing --------------------------------------------------------------------------------------

namespace {
// The Mix clip takes the x scale from 1 at its start to 2 at its end, so a test can read the mix
// off the object as 1 + progress: about 1.625 at 0.625.
constexpr const char* kBatter = R"({
  "name": "Batter",
  "clips": {"Mix": {"length": 1, "curves": [{"path": "", "property": "localScale.x", "keys": [[0, 1], [1, 2]]}]},
            "Still": {"length": 1}},
  "default": "Idle",
  "states": [{"name": "Idle", "clip": "Still"}, {"name": "Mixing", "clip": "Mix"}]
})";

// The completion listener holds a pointer to this object, so a Mix must not be copied or moved and
// must live for as long as the setup may still report.
struct Mix {
  MixingStyleGameSetup* setup = nullptr;
  GameObject* tool = nullptr;
  Animator* batter = nullptr;
  int completes = 0;
  explicit Mix(Harness& h) {
    tool = GameObject::Create("Whisk");
    tool->transform()->set_position({0, 0, 0});
    tool->AddComponent<SpriteRenderer>();
    auto* b = GameObject::Create("Batter");
    b->transform()->set_position({3, 0, 0});
    batter = b->AddComponent<Animator>();
    batter->set_runtimeAnimatorController(AnimatorData::Parse(kBatter, "batter"));
    setup = GameObject::Create("Mixing")->AddComponent<MixingStyleGameSetup>();
    // Tool, animations and duration have to be in place before Initialize, which also gives the
    // tool its collider. The duration of 2 s is twice the clip's length, so the pose must follow
    // the share mixed and not the seconds.
    setup->_toolTransform = tool->transform();
    setup->_mixingAnimations = {{batter, "Mixing"}};
    setup->_mixingDuration = 2.0f;
    setup->OnCompleteEvent.AddListener([this] { ++completes; });
    setup->Initialize();
    h.Step();
  }
};
}  // namespace

TEST_F(ItemsTest, MixingFollowsAMovingFingerOnTheToolAndARestingOneOnlyAQuarterSecond) {
  Mix m(h);
  EXPECT_NE(m.tool->GetComponent<Collider2D>(), nullptr) << "the tool got a collider to press";
  EXPECT_FALSE(m.setup->AnimationPlayed());
  scene.pointer.Press(At({0, 0, 0}));
  EXPECT_TRUE(m.setup->ToolHeld());
  EXPECT_TRUE(m.setup->AnimationPlayed());
  EXPECT_EQ(m.batter->speed(), 0.0f);
  h.Advance(1.0);
  // 0.25 s of resting finger on a 2 s mix.
  EXPECT_NEAR(m.setup->Progress(), 0.125f, 0.02f);
  scene.pointer.Release(At({0, 0, 0}));
  scene.pointer.Press(At({0, 0, 0}));
  h.Advance(1.0);
  EXPECT_NEAR(m.setup->Progress(), 0.125f, 0.02f) << "pressing again without moving does not mix";
  // The finger alternates by 0.01 units, one pixel at 100 pixels a unit, which is enough to count
  // as stirring. Sixty frames are 1 s, or 1 / 2 = 0.5 of the mix, on top of the 0.125 from before:
  // 0.625.
  for (int i = 0; i < 60; ++i) scene.pointer.Move(At({0.01f * (i % 2), 0, 0}));
  EXPECT_NEAR(m.setup->Progress(), 0.625f, 0.03f) << "a second of stirring is half the mix";
  EXPECT_NEAR(m.batter->transform()->localScale().x, 1.0f + m.setup->Progress(), 0.03f) << "the batter shows it";
}

TEST_F(ItemsTest, FromEightyFivePercentTheMixFinishesByItself) {
  Mix m(h);
  scene.pointer.Press(At({0, 0, 0}));
  for (int i = 0; i < 110; ++i) scene.pointer.Move(At({0.01f * (i % 2), 0, 0}));
  // 110 frames are about 1.83 s of stirring, or 0.92 of the mix. The real value is read because
  // the time left depends on it: at 0.9 there would be 0.2 s to go, and the checks below would
  // fall at 0.1 s and 0.3 s.
  const float reached = m.setup->Progress();
  ASSERT_GE(reached, 0.85f);
  scene.pointer.Release(At({0, 0, 0}));
  // The rest, (1 - p) x 2 s, plays without any finger.
  h.Advance((1.0f - reached) * 2.0f - 0.1f);
  EXPECT_EQ(m.completes, 0);
  h.Advance(0.2);
  EXPECT_EQ(m.completes, 1);
  EXPECT_EQ(m.batter->speed(), 1.0f) << "the animations play on";
  h.Advance(1.0);
  EXPECT_EQ(m.completes, 1);
}
