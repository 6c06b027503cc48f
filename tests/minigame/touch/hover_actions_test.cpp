// Tools made of a hovering draggable and a hover action: eraser, forceps, timer, trigger relay.
#include "minigame/touch/hover_action/EraserHoverAction.h"
#include "minigame/touch/hover_action/ForcepsHoverAction.h"
#include "minigame/touch/hover_action/TimerHoverAction.h"
#include "minigame/touch/hover_action/TriggerHoverAction.h"
#include "minigame/touch/Forceps.h"
#include "touch_fixture.h"

using namespace touchkit;
namespace HA = game::MavoBase::GameUtils::Scripts::Basic::HoverAction;
using Strings = std::vector<std::string>;

namespace {

// A tool held by the finger: glides settle the tool at a point and then give one drag event
// there, the way a finger resting on an item still trembles a little.
struct Hand {
  Hand(TouchScene& s, engine::test::Harness& h) : scene(s), harness(h) {}
  // The world point is converted to screen space and kept in finger, because Tremble and Release
  // work from that stored point and not from where the tool is.
  void Press(Vector2 at) {
    finger = TouchScene::Screen(at);
    scene.pointer.Press(finger);
  }
  // The finger jumps in one move, three frames let the tool catch up, and only then comes the
  // small extra move. No frame is stepped here after the tremble, so a test that needs more time
  // must advance the harness itself.
  void GlideTo(Vector2 at) {
    finger = TouchScene::Screen(at);
    scene.pointer.Move(finger);
    harness.Step(3);
    Tremble();
  }
  // The sign flips before the move: wiggle starts at 1, so the first call goes one pixel left of
  // finger, the next one pixel right. finger itself is not changed, so repeated trembles never add
  // up to a drift.
  void Tremble() {
    wiggle = -wiggle;
    scene.pointer.Move(finger + Vector2{wiggle, 0});
  }
  void Release() { scene.pointer.Release(finger); }
  // Both references are borrowed, so the scene and the harness must outlive the hand. Each test
  // declares them first.
  TouchScene& scene;
  engine::test::Harness& harness;
  Vector2 finger{0.0f};
  float wiggle = 1.0f;
};

// Returns the action and passes the draggable back through tool, since the tests need both.
// Activation comes last, once both components are on the object. Fields of the action itself are
// set by the tests after this returns but before their first step.
template <class Action>
Action* MakeTool(Draggable*& tool, Vector2 at, const std::string& tag) {
  auto* g = TouchScene::Piece("Tool", at, {1, 1});
  tool = g->AddComponent<Draggable>();
  tool->tagToCompare = tag;
  tool->dragDelay = 0.02f;
  tool->isHover = true;
  auto* action = g->AddComponent<Action>();
  g->SetActive(true);
  return action;
}

// Items are one unit square like the tool, so the overlaps and anchor offsets in the tests can be
// worked out from the centres alone.
Container* MakeItem(const std::string& name, Vector2 at, const std::string& tag) {
  return TouchScene::MakeContainer(name, at, tag, {1, 1});
}

}  // namespace

// A pass counts on arrival and the next one needs the tool to leave first, so the loop goes on and
// off the stain five times and the sixth arrival stands alone below.
TEST(Eraser, EachPassTakesOneStepAndTheSixthErases) {
  engine::test::Harness h;
  TouchScene scene(h);
  Draggable* tool = nullptr;
  auto* eraser = MakeTool<HA::EraserHoverAction>(tool, {-3, 0}, "dust");
  Container* stain = MakeItem("Stain", {0, 0}, "dust");
  auto* sprite = stain->GetComponent<engine::SpriteRenderer>();
  // Red starts at 0.5 so that a fade of the whole colour, and not just of alpha, would show in the
  // check on r.
  sprite->set_color({0.5f, 0.2f, 0.1f, 1.0f});
  std::vector<engine::Transform*> erased;
  eraser->OnItemErase.AddListener([&](engine::Transform* t) { erased.push_back(t); });
  h.Step();

  Hand hand(scene, h);
  hand.Press({-3, 0});
  for (int pass = 1; pass <= 5; ++pass) {
    hand.GlideTo({0, 0});
    hand.Tremble();  // resting on the item does not fade it further
    hand.Tremble();
    hand.GlideTo({-3, 0});
  }
  float alpha = sprite->color().a;
  // The bounds fit five steps of a fifth from alpha 1: float rounding leaves a tiny remainder
  // above zero, so the item still counts as present and a sixth pass is needed.
  EXPECT_GT(alpha, 0.0f);
  EXPECT_LT(alpha, 1e-6f);
  EXPECT_FLOAT_EQ(sprite->color().r, 0.5f) << "only the alpha fades";
  EXPECT_TRUE(erased.empty());

  hand.GlideTo({0, 0});
  ASSERT_EQ(erased.size(), 1u);
  EXPECT_EQ(erased[0], stain->transform());
  EXPECT_FALSE(stain->GetInteractionCollider()->enabled()) << "never hovered again";
  EXPECT_EQ(eraser->ItemsErased(), 1);
  // Leaving and coming back would be a seventh pass. The erased item must not raise the event
  // again.
  hand.GlideTo({-3, 0});
  hand.GlideTo({0, 0});
  EXPECT_EQ(erased.size(), 1u);
}

// A full fade takes five seconds, so 2.5 s of holding leaves alpha at about 0.5. The tolerance of
// 0.03 stands for 0.15 s of fading and takes up the few frames that the glides add.
TEST(Eraser, HoldingOnAnItemFadesItInFiveSeconds) {
  engine::test::Harness h;
  TouchScene scene(h);
  Draggable* tool = nullptr;
  auto* eraser = MakeTool<HA::EraserHoverAction>(tool, {-3, 0}, "dust");
  eraser->HoldToErase = true;
  Container* stain = MakeItem("Stain", {0, 0}, "dust");
  auto* sprite = stain->GetComponent<engine::SpriteRenderer>();
  int erased = 0;
  eraser->OnItemErase.AddListener([&](engine::Transform*) { ++erased; });
  h.Step();

  Hand hand(scene, h);
  hand.Press({-3, 0});
  hand.GlideTo({0, 0});
  h.Advance(2.5);
  EXPECT_NEAR(sprite->color().a, 0.5f, 0.03f);
  hand.GlideTo({-3, 0});  // off the item: no fading
  h.Advance(1.0);
  EXPECT_NEAR(sprite->color().a, 0.5f, 0.03f);
  hand.GlideTo({0, 0});
  // Held time adds up over both visits: 2.5 + 2.3 = 4.8 s is just short of five, and the next 0.5
  // s goes past it.
  h.Advance(2.3);
  EXPECT_EQ(erased, 0);
  h.Advance(0.5);
  EXPECT_EQ(erased, 1);
}

TEST(Eraser, AllErasedIsRaisedHalfASecondAfterEveryReleaseOnceEnoughAreGone) {
  engine::test::Harness h;
  TouchScene scene(h);
  Draggable* tool = nullptr;
  auto* eraser = MakeTool<HA::EraserHoverAction>(tool, {-3, 0}, "dust");
  // With zero items required the condition already holds, so the test needs no stain and can look
  // at the timing of the event alone.
  eraser->NumItemsToErase = 0;
  eraser->AutoResetPosition = true;
  int all = 0;
  eraser->OnAllItemsErased.AddListener([&] { ++all; });
  h.Step();
  Hand hand(scene, h);
  // The second round shows that the event is raised per release and not once per game. Each round
  // checks 0.4 s and 0.6 s after the release, on either side of the half second.
  for (int release = 1; release <= 2; ++release) {
    hand.Press({-3, 0});
    hand.GlideTo({-1, 1});
    hand.Release();
    h.Advance(0.4);
    EXPECT_EQ(all, release - 1);
    h.Advance(0.2);
    EXPECT_EQ(all, release);
    // The return home must be over before the next round, because that round presses at the home
    // position again.
    h.Advance(1.0);
    ExpectNear(tool->transform()->position(), {-3, 0, 0});
  }
}

TEST(Forceps, PickCarryAndDropOnTheTarget) {
  engine::test::Harness h;
  TouchScene scene(h);
  Draggable* tool = nullptr;
  // The draggable's own tag is left empty: the forceps put the pick tag there, and later the drop
  // tag, as the checks on tagToCompare show.
  auto* forceps = MakeTool<HA::ForcepsHoverAction>(tool, {-3, 0}, "");
  forceps->pickContainerTag = "cherry";
  forceps->dropContainerTag = "cake";
  forceps->anchorDirection = Draggable::AnchorDirection::MiddleRight;
  forceps->dropOffset = {0, 0.3f, 0};
  auto* bowl = engine::GameObject::Create("Bowl")->transform();
  Container* cherry = MakeItem("Cherry", {0, 0}, "cherry");
  // The bowl gives the cherry a parent to be taken from. Passing true keeps its world position
  // while it is attached.
  cherry->transform()->SetParent(bowl, true);
  auto* cherrySprite = cherry->GetComponent<engine::SpriteRenderer>();
  cherrySprite->set_sortingLayerName("Foreground");
  Container* cake = TouchScene::MakeContainer("Cake", {4, 0}, "cake");
  h.Step();

  Hand hand(scene, h);
  hand.Press({-3, 0});
  EXPECT_EQ(tool->tagToCompare, "cherry");
  // The tool stops half a unit short of the cherry's centre, which is enough for two unit squares
  // to overlap. The item is picked up while the finger is still down.
  hand.GlideTo({-0.5f, 0});
  ASSERT_EQ(forceps->HeldItem(), cherry->transform());
  EXPECT_EQ(tool->tagToCompare, "cake");
  EXPECT_EQ(cherry->transform()->parent(), tool->transform());
  // Half the tool's width plus half the cherry's gives 0.5 + 0.5 = 1 along x.
  ExpectNear(cherry->transform()->localPosition(), {1, 0, 0});  // touching the tool's right side
  EXPECT_EQ(cherrySprite->sortingLayerName(), "Selection");

  // The held cherry sits one unit right of the tool, so with the tool at x = 3 it is the cherry
  // that lies on the cake's centre at x = 4.
  hand.GlideTo({3, 0});
  hand.Release();
  h.Advance(1.5);
  EXPECT_EQ(cherry->transform()->parent(), cake->transform());
  // Under its new parent the cherry's local position is exactly dropOffset, wherever the tool was
  // let go.
  ExpectNear(cherry->transform()->localPosition(), {0, 0.3f, 0});
  EXPECT_EQ(cherrySprite->sortingLayerName(), "Foreground");
  EXPECT_EQ(forceps->HeldItem(), nullptr);
  // The tag is back to the pick tag, so the forceps can take another item.
  EXPECT_EQ(tool->tagToCompare, "cherry");
  ExpectNear(tool->transform()->position(), {-3, 0, 0});
}

TEST(Forceps, ReleasedOverNothingTheItemFliesBackAndBothFormsAnchorAlike) {
  // Each form gets its own harness and scene inside the loop, so nothing of the first run reaches
  // the second.
  for (bool older : {false, true}) {
    SCOPED_TRACE(older ? "older forceps" : "forceps");
    engine::test::Harness h;
    TouchScene scene(h);
    Draggable* tool = nullptr;
    // The two branches yield different pointer types. Casting one to the shared base gives the
    // conditional a common type, and the other then converts by itself.
    HA::ForcepsCore* forceps = older ? static_cast<HA::ForcepsCore*>(
                                           MakeTool<game::MavoBase::GameUtils::Scripts::Forceps>(tool, {-3, 0}, ""))
                                     : MakeTool<HA::ForcepsHoverAction>(tool, {-3, 0}, "");
    forceps->pickContainerTag = "cherry";
    forceps->dropContainerTag = "cake";
    forceps->anchorDirection = Draggable::AnchorDirection::TopLeft;
    auto* bowl = engine::GameObject::Create("Bowl")->transform();
    Container* cherry = MakeItem("Cherry", {0, 0.5f}, "cherry");
    cherry->transform()->SetParent(bowl, true);
    auto* cherrySprite = cherry->GetComponent<engine::SpriteRenderer>();
    h.Step();

    Hand hand(scene, h);
    hand.Press({-3, 0});
    hand.GlideTo({-0.3f, 0.5f});
    ASSERT_EQ(forceps->HeldItem(), cherry->transform());
    // Top left means one unit left and one unit up: half of each square added up on both axes.
    ExpectNear(cherry->transform()->localPosition(), {-1, 1, 0});
    // The two forms differ here: the older one leaves the item on its own layer while it is held,
    // the other lifts it to the selection layer.
    EXPECT_EQ(cherrySprite->sortingLayerName(), older ? "Background" : "Selection");
    // No cake exists in this test, so the release cannot find a drop target and the cherry must
    // return to its old parent, place and layer.
    hand.GlideTo({-1, 2.5f});
    hand.Release();
    h.Advance(1.5);
    EXPECT_EQ(cherry->transform()->parent(), bowl);
    ExpectNear(cherry->transform()->position(), {0, 0.5f, 0});
    EXPECT_EQ(cherrySprite->sortingLayerName(), "Background");
    EXPECT_EQ(forceps->HeldItem(), nullptr);
    EXPECT_EQ(tool->tagToCompare, "cherry");
  }
}

TEST(TimerTool, FiresAfterRestingLongEnoughAndStartsOverOnLeavingOrAnotherItem) {
  engine::test::Harness h;
  TouchScene scene(h);
  Draggable* tool = nullptr;
  auto* timer = MakeTool<HA::TimerHoverAction>(tool, {-3, 0}, "bake");
  timer->TimeInSeconds = 1.0f;
  Container* tart = MakeItem("Tart", {0, 0}, "bake");
  // The pie lies 2.5 units above the tart, so the unit-sized tool can rest on only one of them at
  // a time.
  Container* pie = MakeItem("Pie", {0, 2.5f}, "bake");
  Strings log;
  timer->OnTimerEnd.AddListener([&] { log.push_back("timer"); });
  tart->OnHoverInteractionEvent.AddListener([&] { log.push_back("tart"); });
  pie->OnHoverInteractionEvent.AddListener([&] { log.push_back("pie"); });
  h.Step();

  Hand hand(scene, h);
  hand.Press({-3, 0});
  hand.GlideTo({0, 0});
  h.Advance(0.6);
  hand.GlideTo({-3, 0});  // leaving sets the count back
  EXPECT_FLOAT_EQ(timer->TimeElapsed(), 0.0f);
  // The two stays on the tart make 1.2 s together, more than the 1 s needed. The empty log
  // therefore shows that the first stay was dropped.
  hand.GlideTo({0, 0});
  h.Advance(0.6);
  EXPECT_TRUE(log.empty());
  hand.GlideTo({0, 2.5f});  // another item counts from zero
  // The bound is 0.2 and not zero because the glide itself lets a few frames pass over the pie.
  EXPECT_LT(timer->TimeElapsed(), 0.2f);
  h.Advance(0.6);
  EXPECT_TRUE(log.empty());
  // Now 0.6 + 0.5 = 1.1 s have passed on the pie alone. The tool's own event comes before the
  // item's.
  h.Advance(0.5);
  EXPECT_EQ(log, (Strings{"timer", "pie"}));
  h.Advance(2.0);
  EXPECT_EQ(log.size(), 2u) << "it waits to be dragged over an item anew";
  // One drag event over the same item is enough to start a new count; the tool need not leave
  // first.
  hand.Tremble();
  h.Advance(1.1);
  EXPECT_EQ(log, (Strings{"timer", "pie", "timer", "pie"}));
}

TEST(TriggerTool, RelaysEnterStayAndExitAlsoAfterTheRelease) {
  engine::test::Harness h;
  TouchScene scene(h);
  Draggable* tool = nullptr;
  auto* relay = MakeTool<HA::TriggerHoverAction>(tool, {-3, 0}, "salt");
  relay->AutoResetPosition = true;
  // The draggable's own reset is switched off, so the way home checked at the end comes from the
  // relay's AutoResetPosition.
  tool->onIncorrectHandle = Draggable::ObjectResetType::None;
  Container* soup = MakeItem("Soup", {0, 0}, "salt");
  Strings log;
  int stays = 0;
  relay->OnTriggerEnterEvent.AddListener([&](game::MavoBase::GameUtils::Scripts::Entity* e) { log.push_back("enter " + e->name()); });
  // Stays are only counted, since their number depends on the step rate and would make the exact
  // log comparison impossible.
  relay->OnTriggerStayEvent.AddListener([&](game::MavoBase::GameUtils::Scripts::Entity*) { ++stays; });
  relay->OnTriggerExitEvent.AddListener([&](game::MavoBase::GameUtils::Scripts::Entity* e) { log.push_back("exit " + e->name()); });
  h.Step();

  Hand hand(scene, h);
  hand.Press({-3, 0});
  hand.GlideTo({0, 0});
  hand.Tremble();
  h.Advance(0.5);
  EXPECT_EQ(log, (Strings{"enter Soup"}));
  EXPECT_GE(stays, 20) << "one per physics step";
  hand.Release();  // the tool is sent home and leaves the soup on its way
  h.Advance(1.0);
  EXPECT_EQ(log, (Strings{"enter Soup", "exit Soup"}));
  ExpectNear(tool->transform()->position(), {-3, 0, 0});
  (void)soup;
}
