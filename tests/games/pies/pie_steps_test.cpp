// The pie steps as built for the game: every drag of the dough and the filling refused when wrong
// and taken when right, the hold-to-act tools against their thresholds, and the pan chosen in
// step two carried into steps four and five.
#include <functional>
#include <vector>

#include "games/pies/BlueberryPieGameStepFive.h"
#include "games/pies/BlueberryPieGameStepFour.h"
#include "games/pies/BlueberryPieGameStepOne.h"
#include "games/pies/BlueberryPieGameStepThree.h"
#include "games/pies/BlueberryPieGameStepTwo.h"
#include "drawing/tracing/TracingGameManager.h"
#include "minigame/touch/Tappable.h"
#include "pie_fixture.h"

using namespace pietest;
namespace B = game::BlueberryPieGame;

namespace {

// ---- drag steps -------------------------------------------------------------------------------

struct DragCase {
  // Becomes the end of the test's name, so it has to be unique and made of letters, digits or
  // underscores.
  const char* name;
  std::function<GameObject*(engine::Transform*)> build;
  // The loop looks one entry ahead to check that the next item is still locked, so a wrong order
  // here fails the test.
  std::vector<const char*> items;  // in the order the step asks for them
  const char* target;
};
void PrintTo(const DragCase& c, std::ostream* os) { *os << c.name; }

class PieDragSteps : public ::testing::TestWithParam<DragCase> {};

// Runs the step's real chain: the test only drags, and the step itself opens each next item. An
// accepted drop therefore shows twice, in the item staying locked and in the next one becoming
// draggable on the following round.
TEST_P(PieDragSteps, EachIngredientIsSentBackWhenDroppedWrongAndTakenInTheBowl) {
  const DragCase& c = GetParam();
  PieScene s;
  GameObject* root = c.build(s.sequence->transform());
  s.Start<BlueberryPieGameBase>(root);
  GameObject* bowl = PieScene::Find(root, c.target);
  ASSERT_NE(bowl, nullptr);
  for (size_t i = 0; i < c.items.size(); ++i) {
    SCOPED_TRACE(c.items[i]);
    GameObject* item = PieScene::Find(root, c.items[i]);
    Draggable* drag = PieScene::DragOf(item);
    ASSERT_NE(drag, nullptr);
    // Up to six seconds, for whatever the step plays between two drags.
    ASSERT_TRUE(s.AdvanceUntil([&] { return drag->isDraggable; }, 6.0)) << "its drag step never began";
    if (i + 1 < c.items.size()) EXPECT_FALSE(PieScene::DragOf(PieScene::Find(root, c.items[i + 1]))->isDraggable);
    // Read only once the item is draggable, so that it is the resting place and not a point on the
    // way in.
    Vector3 home = PieScene::At(item);

    // Onto the empty wall: refused, a pause, then draggable again where it was.
    s.DragTo(item, {0, 4.2f, 0});
    EXPECT_FALSE(drag->isDraggable);
    // The lock is sampled at 0.3 s and again at 1.8 s after the refusal: still closed at the
    // first, open and back home at the second. A change to the pause has to stay between these
    // two.
    s.h.Advance(0.3);
    EXPECT_FALSE(drag->isDraggable);
    s.h.Advance(1.5);
    EXPECT_TRUE(drag->isDraggable);
    EXPECT_NEAR(PieScene::At(item).x, home.x, 0.05f);
    EXPECT_NEAR(PieScene::At(item).y, home.y, 0.05f);

    // Into the bowl: taken, no longer draggable, and (in the end) gone into the bowl.
    s.DragTo(item, PieScene::At(bowl) + Vector3(0, 0.3f, 0));
    EXPECT_FALSE(drag->isDraggable);
    s.h.Advance(0.8);
    EXPECT_FALSE(drag->isDraggable);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Steps, PieDragSteps,
    ::testing::Values(DragCase{"StepOne", [](engine::Transform* t) { return B::BuildStepOne(t); },
                               {"Flour", "Oil", "Cheese", "Salt", "EggOne", "EggTwo", "Water"}, "Bowl"},
                      DragCase{"StepThree", [](engine::Transform* t) { return B::BuildStepThree(t); },
                               {"Plate", "Flour", "Lime", "Salt"}, "Bowl"}),
    [](const auto& info) { return std::string(info.param.name); });

// The chain is not started; SetupEggOne enters the egg stage directly, so the eggs and the bowl
// are put in place by hand.
TEST(PieStepOne, TheSecondEggWaitsForTheFirst) {
  PieScene s;
  GameObject* root = B::BuildStepOne(s.sequence->transform());
  auto* step = s.Start<B::BlueberryPieGameStepOne>(root, false);
  // The fourth letter tells the eggs apart: 'O' of EggOne gives x 2.6, 'T' of EggTwo gives 3.7.
  for (const char* name : {"EggOne", "EggTwo"}) PieScene::Find(root, name)->transform()->set_position({name[3] == 'O' ? 2.6f : 3.7f, -1.35f, 0});
  PieScene::Find(root, "Bowl")->transform()->set_position({0, -1.9f, 0});
  step->SetupEggOne();
  s.h.Step();
  GameObject* second = PieScene::Find(root, "EggTwo");
  Vector3 home = PieScene::At(second);
  s.DragTo(second, {0, -1.6f, 0});
  s.h.Advance(1.0);
  // Compared exactly, without a tolerance, so the slightest movement of the locked egg fails.
  EXPECT_EQ(PieScene::At(second), home) << "the second egg cannot be picked first";
  s.DragTo(PieScene::Find(root, "EggOne"), {0, -1.6f, 0});
  ASSERT_TRUE(s.AdvanceUntil([&] { return PieScene::DragOf(second)->isDraggable; }, 4.0));
  s.DragTo(second, {0, -1.6f, 0});
  // Only the pick-up matters here, so a short wait is enough to see that the egg has left its
  // place.
  s.h.Advance(0.2);
  EXPECT_NE(PieScene::At(second), home);
}

// ---- hold-to-act tools ------------------------------------------------------------------------

struct HoldCase {
  const char* name;
  std::function<GameObject*(engine::Transform*)> build;
  // Enters the step at the tool's own stage, in place of playing through the stages before it.
  std::function<void(BlueberryPieGameBase*)> setup;
  const char* tool;
  const char* target;
  // The animator state whose normalized time measures the work done.
  const char* state;
  // A fraction of that state. Below it, progress needs the finger; past it, the state runs to its
  // end alone.
  float threshold;
  // Leaving the target moves the step on only past the threshold (else at the first exit).
  bool exitNeedsThreshold;
  // The next stage has begun.
  std::function<bool(GameObject* root)> movedOn;
  // After moving on: the next stage's animation plays (the tool still lying on the target).
  std::function<bool(PieScene& s, GameObject* root, BlueberryPieGameBase* step)> nextPlays;
};
void PrintTo(const HoldCase& c, std::ostream* os) { *os << c.name; }

class PieHoldTools : public ::testing::TestWithParam<HoldCase> {};

// Takes one tool through three attempts on the same running state: let go early on the target,
// carried off early, then held past the threshold. Progress is kept from one attempt to the next,
// so the order of the blocks matters.
TEST_P(PieHoldTools, TheWorkWaitsForTheChildUntilItsThresholdThenFinishesAndTheStepMovesOn) {
  const HoldCase& c = GetParam();
  PieScene s;
  GameObject* root = c.build(s.sequence->transform());
  auto* step = s.Start<BlueberryPieGameBase>(root, false);
  GameObject* tool = PieScene::Find(root, c.tool);
  GameObject* target = PieScene::Find(root, c.target);
  ASSERT_TRUE(tool && target);
  // The earlier stages have not run, so the target and the tool are placed by hand, far enough
  // apart that the tool starts off the target.
  target->transform()->set_position({0, -1.6f, 0});
  tool->transform()->set_position({5, -1.0f, 0});
  const Vector3 over{0, -1.5f, 0}, away{5, 2.5f, 0};
  c.setup(step);
  s.h.Step();
  const int hash = engine::Animator::StringToHash(c.state);
  // Reads 0 while another state is current, so the time of a neighbouring state is never taken for
  // progress of the work.
  auto time = [&] {
    auto info = step->_animator->GetCurrentAnimatorStateInfo(0);
    return info.shortNameHash == hash ? info.normalizedTime : 0.0f;
  };
  // Picks the tool up wherever it lies and holds it on the target until the state has reached t.
  // The tool's place is read again at each move, so the steps are not even, but the last one has
  // factor 1 and ends exactly on the target point.
  auto holdOverUntil = [&](float t) {
    s.finger.PressAt(PieScene::At(tool));
    for (int i = 1; i <= 20; ++i) s.finger.MoveTo(PieScene::At(tool) + (over - PieScene::At(tool)) * (i / 20.0f));
    EXPECT_TRUE(s.AdvanceUntil([&] { return time() >= t; }, 6.0)) << "held over the target, the work goes on; at " << time() << " tool "
        << PieScene::At(tool).x << "," << PieScene::At(tool).y << " anim " << step->_animator->enabled() << " speed " << step->_animator->speed();
  };
  // Presses the tool where it lies and moves evenly from the target point to the far one; move 10
  // of 20 is at (2.5, 0.5).
  auto leave = [&] {
    s.finger.PressAt(PieScene::At(tool));
    for (int i = 1; i <= 20; ++i) s.finger.MoveTo(over + (away - over) * (i / 20.0f));
    s.finger.ReleaseAt(away);
  };

  // Let go below the threshold over the target: the work pauses.
  holdOverUntil(c.threshold - 0.15f);
  s.finger.ReleaseAt(over);
  // Lets the pause take hold before the first reading. Stopping 0.15 short of the threshold leaves
  // room for the little progress made until then.
  s.h.Advance(0.3);
  const float paused = time();
  s.h.Advance(1.0);
  EXPECT_NEAR(time(), paused, 0.01f) << "below " << c.threshold << " the work waits for the child";
  EXPECT_LT(paused, c.threshold);

  // Taken out of the target early: the step waits on (the spoon's step ends only once stirred).
  leave();
  // Read after the tool is away and checked below the threshold further down, which proves that
  // this exit really was an early one.
  const float left = time();
  s.h.Advance(3.0);
  EXPECT_FALSE(c.movedOn(root)) << (c.exitNeedsThreshold ? "an early exit does not count" : "the work is not done yet");
  EXPECT_LT(left, c.threshold);
  EXPECT_NEAR(time(), left, 0.01f) << "away from the target the work does not go on";

  // Held past the threshold and let go over the target: it finishes by itself.
  s.h.Advance(1.0);
  // Aims 0.05 past the threshold, so the release surely falls on the far side of it.
  holdOverUntil(c.threshold + 0.05f);
  s.finger.ReleaseAt(over);
  EXPECT_TRUE(s.AdvanceUntil([&] { return time() >= 1.0f; }, 4.0)) << "past " << c.threshold << " it needs no finger";

  // Out, in and out again: the step moves on.
  leave();
  s.h.Advance(1.0);
  // A target of 0 is met at once, so this only brings the tool back; the exit that follows is the
  // one made with the work finished.
  holdOverUntil(0);
  leave();
  EXPECT_TRUE(s.AdvanceUntil([&] { return c.movedOn(root); }, 6.0));
}

// The natural gesture: the child works with the tool on the target and lets go there, below the
// threshold and again once the work is done; picking it up again goes on where it paused, and the
// step moves on without the tool ever leaving the target. What comes next still plays.
TEST_P(PieHoldTools, LettingGoOnTheTargetPausesThenFinishesTheStep) {
  // Same setting as the test above, but without a far point: after the first approach the tool
  // stays on the target.
  const HoldCase& c = GetParam();
  PieScene s;
  GameObject* root = c.build(s.sequence->transform());
  auto* step = s.Start<BlueberryPieGameBase>(root, false);
  GameObject* tool = PieScene::Find(root, c.tool);
  GameObject* target = PieScene::Find(root, c.target);
  ASSERT_TRUE(tool && target);
  target->transform()->set_position({0, -1.6f, 0});
  tool->transform()->set_position({5, -1.0f, 0});
  const Vector3 over{0, -1.5f, 0};
  c.setup(step);
  s.h.Step();
  const int hash = engine::Animator::StringToHash(c.state);
  auto time = [&] {
    auto info = step->_animator->GetCurrentAnimatorStateInfo(0);
    return info.shortNameHash == hash ? info.normalizedTime : 0.0f;
  };
  // Pressed where it lies, brought over the target (or rubbed on it), held until `t`, let go there.
  auto workUntil = [&](float t) {
    const Vector3 from = PieScene::At(tool);
    s.finger.PressAt(from);
    // Each odd move is shifted 0.05 sideways. On the second call the tool already lies on the
    // target, and without the shift the finger would hardly move; move 20 is even, so it still
    // ends on the point itself.
    for (int i = 1; i <= 20; ++i) s.finger.MoveTo(from + (over - from) * (i / 20.0f) + Vector3(i % 2 ? 0.05f : 0, 0, 0));
    EXPECT_TRUE(s.AdvanceUntil([&] { return time() >= t; }, 6.0)) << "held on the target the work goes on; at " << time();
    // Let go at the tool's own position, so the release cannot carry it off the target.
    s.finger.ReleaseAt(PieScene::At(tool));
  };

  // Stops 0.2 short, so that the progress made until the release stays below the threshold.
  workUntil(c.threshold - 0.2f);
  const float paused = time();
  s.h.Advance(1.0);
  EXPECT_NEAR(time(), paused, 0.02f) << "let go early, the work waits on the target";
  EXPECT_FALSE(c.movedOn(root));

  workUntil(1.0f);
  EXPECT_TRUE(s.AdvanceUntil([&] { return c.movedOn(root); }, 6.0)) << "let go on the target once done, the step moves on";
  // Comes after movedOn, because the gestures in nextPlays need the next stage to be open.
  EXPECT_TRUE(c.nextPlays(s, root, step)) << "the tool left on the target does not hold up what follows";
}

// Lives outside the cases because movedOn is given only the root, and the end of the spoon's step
// leaves nothing there for it to read.
bool stirredAndEnded = false;

// A missing object or component counts as not tappable, so this can be polled before the stage is
// there.
bool Tappable(GameObject* root, const char* path) {
  GameObject* g = PieScene::Find(root, path);
  auto* t = g ? g->GetComponent<game::MavoBase::GameUtils::Scripts::Tappable>() : nullptr;
  return t && t->isTappable;
}

// The state becomes the current one and plays on to its end.
bool StatePlays(PieScene& s, BlueberryPieGameBase* step, const char* state) {
  const int hash = engine::Animator::StringToHash(state);
  // The state and its time are tested in the same frame, so a late time in some other state does
  // not count. A state that never starts gives false after four seconds.
  return s.AdvanceUntil([&] {
    auto info = step->_animator->GetCurrentAnimatorStateInfo(0);
    return info.shortNameHash == hash && info.normalizedTime >= 0.95f;
  }, 4.0);
}

// Raises the completion event of the tracing game directly in place of drawing the line, then
// waits for the cut's animation.
bool TraceTheFirstCut(PieScene& s, GameObject* root, BlueberryPieGameBase* step) {
  GameObject* cut = PieScene::Find(root, "CuttingTracingGames/Cut1");
  auto* manager = cut->GetComponentInChildren<game::MavoBase::Core::GameTemplates::Tracing::TracingGameManager>(true);
  if (!manager) return false;
  manager->OnTraceComplete.Invoke();
  return StatePlays(s, step, "09_Dough_Cut_1");
}

// Each case pairs a tool with the first sign that its step has moved on: the dough can be dragged,
// a pan can be tapped, the mini game has ended, or the first cut is active. The thresholds come
// from the step classes, so tuning them there moves the test along.
INSTANTIATE_TEST_SUITE_P(
    Tools, PieHoldTools,
    ::testing::Values(
        HoldCase{"StepOneMixer", [](engine::Transform* t) { return B::BuildStepOne(t); },
                 [](BlueberryPieGameBase* b) { static_cast<B::BlueberryPieGameStepOne*>(b)->SetupMixer(); }, "MixerTool", "Bowl",
                 "17_Dough_Mixing", B::BlueberryPieGameStepOne::MixerThreshold, true,
                 [](GameObject* root) { return PieScene::DragOf(PieScene::Find(root, "Dough"))->isDraggable; },
                 [](PieScene& s, GameObject* root, BlueberryPieGameBase* step) {
                   GameObject* plate = PieScene::Find(root, "Plate");
                   // The stage that brings the plate was skipped, so it is placed here, clear of
                   // the bowl and of the mixer left on it.
                   plate->transform()->set_position({-4, -2, 0});
                   s.h.Advance(0.6);
                   s.DragTo(PieScene::Find(root, "Dough"), PieScene::At(plate));
                   return StatePlays(s, step, "20_Dough_On_Plate");
                 }},
        HoldCase{"StepTwoRollingPin", [](engine::Transform* t) { return B::BuildStepTwo(t); },
                 [](BlueberryPieGameBase* b) { static_cast<B::BlueberryPieGameStepTwo*>(b)->SetupRollingPin(); }, "RollingPin",
                 "Board", "05_Dough_Rolling", B::BlueberryPieGameStepTwo::RollingThreshold, true,
                 [](GameObject* root) { return Tappable(root, "SelectionPans/PanHeart"); },
                 [](PieScene& s, GameObject* root, BlueberryPieGameBase* step) {
                   s.finger.TapAt(PieScene::At(PieScene::Find(root, "SelectionPans/PanHeart")));
                   return StatePlays(s, step, "07_Pan_Enter");
                 }},
        HoldCase{"StepThreeSpoon", [](engine::Transform* t) { return B::BuildStepThree(t); },
                 [](BlueberryPieGameBase* b) {
                   // The flag is shared by both hold tests, so it is cleared before the listener
                   // is added; a value left from the first would make the second pass or fail
                   // wrongly.
                   stirredAndEnded = false;
                   b->MiniGame->onGameComplete.AddListener(b, [] { stirredAndEnded = true; });
                   static_cast<B::BlueberryPieGameStepThree*>(b)->SetupSpoon();
                 },
                 "Spoon", "Bowl", "13_Spoon_Rotate", B::BlueberryPieGameStepThree::SpoonThreshold, false,
                 [](GameObject*) { return stirredAndEnded; },
                 [](PieScene&, GameObject*, BlueberryPieGameBase*) { return true; }},
        HoldCase{"StepFourRollingPin", [](engine::Transform* t) { return B::BuildStepFour(t, false); },
                 [](BlueberryPieGameBase* b) { static_cast<B::BlueberryPieGameStepFour*>(b)->SetupRollingPin(); }, "RollingPin",
                 "Board", "08_Dough_Rolling", B::BlueberryPieGameStepFour::RollingThreshold, false,
                 [](GameObject* root) { return PieScene::Find(root, "CuttingTracingGames/Cut1")->activeSelf(); },
                 TraceTheFirstCut}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the pan choice ---------------------------------------------------------------------------

class PieSelectedPan : public ::testing::TestWithParam<int> {};

// Follows one choice through three steps. The builders of steps four and five are not told the
// type; it reaches them through the static SelectedPanType alone, so the tap has to come before
// they are built and started.
TEST_P(PieSelectedPan, TheFirstPanTappedIsTheOneStepsFourAndFiveUse) {
  const int type = GetParam();
  // Indexed by the pan type, so the order has to follow the values that SelectedPanType takes.
  const char* names[] = {"Heart", "Rectangle", "Circle"};
  PieScene s;
  GameObject* two = B::BuildStepTwo(s.sequence->transform());
  auto* stepTwo = s.Start<B::BlueberryPieGameStepTwo>(two, false);
  // Shown by hand, because the chain that would bring the pans in is not running.
  PieScene::Find(two, "SelectionPans")->SetActive(true);
  stepTwo->SetupPanSelection();
  s.h.Step();
  s.finger.TapAt(PieScene::At(PieScene::Find(two, std::string("SelectionPans/Pan") + names[type])));
  EXPECT_EQ(BlueberryPieGameBase::SelectedPanType, type);
  // A second tap changes nothing.
  const int other = (type + 1) % 3;
  // The other pan is the next one round, so type 2 is followed by a tap on pan 0.
  s.finger.TapAt(PieScene::At(PieScene::Find(two, std::string("SelectionPans/Pan") + names[other])));
  EXPECT_EQ(BlueberryPieGameBase::SelectedPanType, type);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(PieScene::Find(two, std::string("Pans/Pan") + names[i])->activeSelf(), i == type) << names[i];

  GameObject* four = B::BuildStepFour(s.sequence->transform(), false);
  auto* stepFour = s.Start<B::BlueberryPieGameStepFour>(four, false);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(names[i]);
    EXPECT_EQ(PieScene::Find(four, std::string("PieAnim/") + names[i] + "/Pan")->activeSelf(), i == type);
    EXPECT_EQ(PieScene::Find(four, std::string("PieAnim/") + names[i] + "/StripTracing")->activeSelf(), i == type);
    EXPECT_EQ(PieScene::Find(four, std::string("EmptyPan") + names[i])->activeSelf(), i == type);
  }
  const auto& chosen = type == 2 ? stepFour->_circlePans : type == 1 ? stepFour->_rectanglePans : stepFour->_heartPans;
  // Compares addresses: it has to be the step's own list for that shape, not one with equal
  // contents.
  EXPECT_EQ(&stepFour->SelectedPans(), &chosen);

  GameObject* five = B::BuildStepFive(s.sequence->transform(), false);
  s.Start<B::BlueberryPieGameStepFive>(five, false);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(PieScene::Find(five, std::string("Pies/Pie") + names[i])->activeSelf(), i == type) << names[i];
}

// The name generator is a lambda outside the test and cannot see the test's local array, hence
// this second list in the same order.
const char* const kPanNames[] = {"Heart", "Rectangle", "Circle"};
INSTANTIATE_TEST_SUITE_P(Pans, PieSelectedPan, ::testing::Values(0, 1, 2),
                         [](const auto& info) { return std::string(kPanNames[info.param]); });

TEST(PieSelectedPan, AnyOtherValueMeansTheHeartPan) {
  PieScene s;
  // Set after PieScene is made, since its constructor puts the type back to 0.
  BlueberryPieGameBase::SelectedPanType = 7;
  GameObject* four = B::BuildStepFour(s.sequence->transform(), false);
  auto* step = s.Start<B::BlueberryPieGameStepFour>(four, false);
  EXPECT_EQ(&step->SelectedPans(), &step->_heartPans);
  EXPECT_TRUE(PieScene::Find(four, "PieAnim/Heart/Pan")->activeSelf());
  // PieScene resets the type when it is made but not when it goes, so 7 would otherwise stay in
  // the static for later code.
  BlueberryPieGameBase::SelectedPanType = 0;
}

}  // namespace
