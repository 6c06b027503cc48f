/*
 * Checks an animator against exact numbers: state time and pose per frame, the moment a requested
 * state takes effect, transitions, layers and clip overrides. A test usually builds a controller
 * in code, puts it on an object, steps a harness by a known number of frames and compares the
 * current state, its normalized time and the x position its clip drives. With frames of 1/16 s the
 * expected values can be worked out by hand: after N frames a fresh 1 s state stands at (N-1)/16,
 * because the first update only enters it at 0. Order inside a frame matters too: Update runs
 * first, then the animator step, then LateUpdate.
 */
#include "fixture.h"

using namespace animtest;

// --- state time ---------------------------------------------------------------------------------

struct TimeRow {
  int frames;       // frames to step
  float speed;      // animator speed during them
  double expected;  // normalized time after them
  float x;          // pose (clip time) after them
};

// The rows run one after another on the same animator, so each row starts from the time the row
// before it left behind. Inserting or changing a row shifts the expected values of the rows after
// it.
struct TimeCase {
  const char* name;
  float clipSeconds;
  bool loop;
  // Multiplies with the animator's own speed: in the last case, 2 frames at animator speed 0.5 and
  // state speed 2 add 2/16 s, taking the time from 1.25 to 1.375.
  float stateSpeed;
  std::vector<TimeRow> rows;
};

// googletest finds this overload by argument type and prints the name in failures instead of a
// dump of the struct's bytes.
void PrintTo(const TimeCase& c, std::ostream* os) { *os << c.name; }

class StateTime : public ::testing::TestWithParam<TimeCase> {};

TEST_P(StateTime, FollowsFramesSpeedsAndLoops) {
  const TimeCase& tc = GetParam();
  test::Harness h(Sixteenth());
  auto ctrl = std::make_shared<AnimatorController>();
  auto& s = ctrl->AddState("S", TimeClip("clip", tc.clipSeconds, tc.loop));
  s.speed = tc.stateSpeed;
  auto* a = MakeAnimator(ctrl);
  int row = 0;
  for (const TimeRow& r : tc.rows) {
    a->set_speed(r.speed);
    h.Step(r.frames);
    auto info = a->GetCurrentAnimatorStateInfo(0);
    // Normalized time counts passes and is neither wrapped nor clamped. The 0.5 s clip that plays
    // once reaches 2.0 after 16 moving frames (1 s / 0.5 s), although its pose stopped at 1.0.
    EXPECT_DOUBLE_EQ(info.normalizedTime, r.expected) << tc.name << " row " << row;
    // The pose is the wrapped or clamped clip time: 3.875 passes of the 1 s loop show 0.875, while
    // the 0.5 s clip that plays once holds 0.5.
    EXPECT_FLOAT_EQ(X(a), r.x) << tc.name << " row " << row;
    EXPECT_EQ(info.loop, tc.loop);
    // The reported length includes the state's speed (1 s at speed 2 lasts 0.5 s) but not the
    // animator's, which changes from row to row without changing this value.
    EXPECT_FLOAT_EQ(info.length, tc.clipSeconds / tc.stateSpeed);
    ++row;
  }
}

// The last argument builds the test names. googletest accepts only letters, digits and underscores
// there, so a name like "looping 1 s" has to go through NameOf.
INSTANTIATE_TEST_SUITE_P(
    Tables, StateTime,
    ::testing::Values(
        // The first update enters the default state at 0; each later frame adds 1/16 s.
        TimeCase{"looping 1 s",
                 1.0f,
                 true,
                 1.0f,
                 {{1, 1, 0.0, 0.0f},
                  {8, 1, 0.5, 0.5f},
                  {4, 2, 1.0, 0.0f},  // end of the first pass: the pose wraps, the time goes on
                  {2, 1, 1.125, 0.125f},
                  {5, 0, 1.125, 0.125f},  // speed 0 freezes
                  {8, 0.5f, 1.375, 0.375f},
                  {40, 1, 3.875, 0.875f}}},
        TimeCase{"once 0.5 s",
                 0.5f,
                 false,
                 1.0f,
                 {{1, 1, 0.0, 0.0f}, {4, 1, 0.5, 0.25f}, {4, 1, 1.0, 0.5f}, {8, 1, 2.0, 0.5f}}},
        TimeCase{"state speed 2",
                 1.0f,
                 true,
                 2.0f,
                 {{1, 1, 0.0, 0.0f}, {4, 1, 0.5, 0.5f}, {6, 1, 1.25, 0.25f}, {2, 0.5f, 1.375, 0.375f}}}),
    [](const auto& info) { return NameOf(info.param.name); });

TEST(StateInfo, HashesAndNames) {
  test::Harness h;
  auto ctrl = std::make_shared<AnimatorController>();
  ctrl->AddState("Idle");
  auto* a = MakeAnimator(ctrl);
  auto info = a->GetCurrentAnimatorStateInfo(0);  // the default state is current before any update
  EXPECT_EQ(info.shortNameHash, Animator::StringToHash("Idle"));
  // The full path puts the layer's name in front of the state's, and IsName accepts either form.
  EXPECT_EQ(info.fullPathHash, Animator::StringToHash("Base Layer.Idle"));
  EXPECT_TRUE(info.IsName("Idle"));
  EXPECT_TRUE(info.IsName("Base Layer.Idle"));
  EXPECT_FALSE(info.IsName("Run"));
  EXPECT_FLOAT_EQ(info.length, 1.0f);  // no clip: passes of one second
  // Stable across runs: the CRC-32 of the name.
  EXPECT_EQ(StringToHash("Idle"), static_cast<int>(0x7C161A2Bu));
  EXPECT_EQ(StringToHash(""), 0);
  // A layer index out of range does not throw: the returned info fails to match the state and the
  // index is logged.
  EXPECT_FALSE(a->GetCurrentAnimatorStateInfo(3).IsName("Idle"));
  EXPECT_TRUE(h.LogContains("invalid layer index 3"));
}

// --- Play timing --------------------------------------------------------------------------------

// Calls `onUpdate` in Update and records the animator's current state in Update and LateUpdate.
struct Driver : Behaviour {
  // Has to be set before the first step, since Describe dereferences it without a check.
  Animator* animator = nullptr;
  // Both run before the line for their phase is recorded. A Play made in onUpdate is still pending
  // when the "U" line is written, so that line shows the old state.
  std::function<void(Driver&)> onUpdate, onLate;
  Strings seen;
  void Update() override {
    if (onUpdate) onUpdate(*this);
    seen.push_back("U " + Describe());
  }
  void LateUpdate() override {
    if (onLate) onLate(*this);
    seen.push_back("L " + Describe());
  }
  // Gives the state name and its normalized time, such as "A 0.1875". Only the three states of
  // PlayTiming are recognized; anything else reads "?".
  std::string Describe() const {
    auto i = animator->GetCurrentAnimatorStateInfo(0);
    for (const char* n : {"A", "B", "C"})
      if (i.IsName(n)) return std::string(n) + " " + ToString(i.normalizedTime);
    return "?";
  }
};

class PlayTiming : public ::testing::Test {
 protected:
  // Builds three looping 1 s states that share one journal. A is added first and so is the default
  // state the tests start in.
  PlayTiming() : h(Sixteenth()) {
    ctrl = std::make_shared<AnimatorController>();
    for (const char* n : {"A", "B", "C"}) {
      auto& s = ctrl->AddState(n, TimeClip(n, 1.0f, true));
      // This is the prototype held by the controller; the animator runs its own instance of it.
      // The label and the journal pointer carry over, so the instances all write to the one list
      // the tests read.
      auto& j = s.AddStateMachineBehaviour<Journaling>();
      j.label = n;
      j.journal = journal;
    }
    animator = MakeAnimator(ctrl);
    driver = animator->gameObject()->AddComponent<Driver>();
    driver->animator = animator;
  }
  // Declared first, so it is constructed before the other members and destroyed after them.
  test::Harness h;
  // The initializer runs before the constructor body, which hands this pointer to the behaviours.
  // Creating the list in the body after the loop would leave them with null.
  std::shared_ptr<Strings> journal = std::make_shared<Strings>();
  std::shared_ptr<AnimatorController> ctrl;
  Animator* animator;
  Driver* driver;
};

TEST_F(PlayTiming, PlayTakesEffectAtTheAnimatorStepOfTheFrame) {
  h.Step(4);  // A at 3/16
  driver->seen.clear();
  driver->onUpdate = [](Driver& d) {
    d.animator->Play("B");
    d.onUpdate = nullptr;
  };
  h.Step(2);
  // Still A in the Update that asked; B from the animator step on, at 0, then moving.
  EXPECT_EQ(driver->seen, (Strings{"U A 0.1875", "L B 0", "U B 0", "L B 0.0625"}));
  // The frame that switches gives A no further update: it exits at 0.1875, the time it already
  // had, and B enters at 0 without an update of its own. B's first update comes one frame later.
  EXPECT_EQ(*journal, (Strings{"Enter A 0", "Update A 0.0625", "Update A 0.125", "Update A 0.1875", "Exit A 0.1875",
                               "Enter B 0", "Update B 0.0625"}));
}

// A request is only stored until the animator step, so the second Play replaces the first. B gets
// neither an enter nor an exit, and C starts at the requested 0.25.
TEST_F(PlayTiming, LastPlayOfTheFrameWinsAndTheOthersNeverEnter) {
  h.Step(1);
  journal->clear();
  animator->Play("B");
  animator->Play("C", 0, 0.25f);
  h.Step(1);
  EXPECT_TRUE(In(animator, "C"));
  EXPECT_FLOAT_EQ(Now(animator), 0.25f);
  EXPECT_FLOAT_EQ(X(animator), 0.25f);
  EXPECT_EQ(*journal, (Strings{"Exit A 0", "Enter C 0.25"}));
}

// LateUpdate comes after the animator step. The request made there misses that frame, A still
// shows 0.0625 in the next Update, and B appears only in the LateUpdate that follows.
TEST_F(PlayTiming, PlayAfterTheAnimatorStepWaitsForTheNextFrame) {
  h.Step(1);
  driver->seen.clear();
  driver->onLate = [](Driver& d) {
    d.animator->Play("B");
    d.onLate = nullptr;
  };
  h.Step(2);
  EXPECT_EQ(driver->seen, (Strings{"U A 0", "L A 0.0625", "U A 0.0625", "L B 0"}));
}

TEST_F(PlayTiming, PlayWithoutTimeKeepsTheCurrentStateWithATimeRestartsIt) {
  h.Step(5);  // A at 0.25
  journal->clear();
  animator->Play("A");
  h.Step(1);
  // A request for the current state without a time changes nothing, so A just moves on by one
  // frame: 0.25 + 0.0625 = 0.3125, with no exit or enter in the journal.
  EXPECT_FLOAT_EQ(Now(animator), 0.3125f);
  EXPECT_EQ(*journal, (Strings{"Update A 0.3125"}));
  journal->clear();
  animator->Play("A", 0, 0.0f);
  h.Step(1);
  EXPECT_FLOAT_EQ(Now(animator), 0.0f);
  // An explicit time makes it a real restart, even at 0: A exits at the time it had and enters
  // again.
  EXPECT_EQ(*journal, (Strings{"Exit A 0.3125", "Enter A 0"}));
  // By hash and on layer -1 alike.
  animator->Play(Animator::StringToHash("B"), -1, 0.5f);
  h.Step(1);
  EXPECT_TRUE(In(animator, "B"));
  EXPECT_FLOAT_EQ(Now(animator), 0.5f);
}

TEST_F(PlayTiming, ScrubbingAtSpeedZeroShowsEachRequestedTime) {
  // With speed 0 a frame adds nothing to the time, so the value read after the step is exactly the
  // one requested.
  animator->set_speed(0);
  for (float t : {0.1f, 0.35f, 0.8f, 0.2f, 1.0f}) {
    driver->onUpdate = [t](Driver& d) { d.animator->Play("B", 0, t); };
    h.Step(1);
    EXPECT_FLOAT_EQ(Now(animator), t);
    // Only the pose wraps. The normalized time checked above stays 1.0, so a progress bar reading
    // it back does not jump to 0.
    EXPECT_FLOAT_EQ(X(animator), t == 1.0f ? 0.0f : t);  // a loop's end is its start
    EXPECT_TRUE(In(animator, "B"));
  }
  // Reading back and writing again, as a hand-driven progress bar does, never drifts.
  std::function<void(Driver&)> drive = [](Driver& d) {
    float now = d.animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
    d.animator->Play("B", 0, std::min(1.0f, now + 0.125f));
  };
  // Without this the last callback of the loop would ask for time 1.0 during the next Update and,
  // as the later request, replace the Play at 0 below.
  driver->onUpdate = nullptr;
  animator->Play("B", 0, 0.0f);
  h.Step(1);
  driver->onUpdate = std::move(drive);
  h.Step(4);
  // Four frames of read, add 0.125 and write give 0.5. That works only because a write is readable
  // unchanged in the next frame.
  EXPECT_FLOAT_EQ(Now(animator), 0.5f);
}

TEST_F(PlayTiming, DisabledAnimatorHoldsItsPoseAndKeepsRequestsForLater) {
  h.Step(5);  // A at 0.25
  animator->set_enabled(false);
  // Stored but not applied while the animator is disabled. The ten frames below leave A at 0.25,
  // and the first frame after enabling enters B at 0.5.
  animator->Play("B", 0, 0.5f);
  animator->SetFloat("missing", 1);  // logged once, nothing else
  h.Step(10);
  EXPECT_TRUE(In(animator, "A"));
  EXPECT_FLOAT_EQ(Now(animator), 0.25f);
  EXPECT_FLOAT_EQ(X(animator), 0.25f);
  animator->set_enabled(true);
  h.Step(1);
  EXPECT_TRUE(In(animator, "B"));
  EXPECT_FLOAT_EQ(X(animator), 0.5f);
  h.Step(1);
  // The frame that applied the request did not advance B; the next one adds 1/16 to reach 0.5625.
  EXPECT_FLOAT_EQ(Now(animator), 0.5625f);
  EXPECT_EQ(h.LogCount("parameter 'missing' does not exist"), 1);
}

TEST_F(PlayTiming, SampleShowsAStateNowWithoutWaitingForTheFrame) {
  h.Step(1);
  // Unlike Play, this changes both the state and the pose before it returns, so the checks below
  // need no step.
  animator->Sample("C", 0, 0.75f);
  EXPECT_TRUE(In(animator, "C"));
  EXPECT_FLOAT_EQ(X(animator), 0.75f);
  h.Step(1);  // and plays on from there at the frame
  EXPECT_FLOAT_EQ(Now(animator), 0.8125f);
  animator->set_enabled(false);  // works on a disabled animator too
  animator->Play("A", 0, 0.5f);
  // Advancing by zero seconds applies the pending Play and writes its pose without moving the
  // time, even though the animator is disabled.
  animator->Evaluate(0.0f);
  EXPECT_FLOAT_EQ(X(animator), 0.5f);
}

// A request that names no state or layer is logged and dropped. It does not disturb the current
// state, and the log shows the name or hash as it was given.
TEST_F(PlayTiming, UnknownStatesAndLayersAreReportedAndIgnored) {
  h.Step(2);
  animator->Play("Nope");
  animator->Play(12345, 0);
  animator->Play("B", 4);
  h.Step(1);
  EXPECT_TRUE(In(animator, "A"));
  EXPECT_TRUE(h.LogContains("state 'Nope' could not be found"));
  EXPECT_TRUE(h.LogContains("state hash 12345 could not be found"));
  EXPECT_TRUE(h.LogContains("invalid layer index 4"));
  animator->StopPlayback();
  EXPECT_TRUE(animator->HasState(0, Animator::StringToHash("B")));
  EXPECT_FALSE(animator->HasState(0, Animator::StringToHash("Nope")));
}

TEST(AnimatorWithoutController, EverythingIsHarmless) {
  test::Harness h;
  auto* a = GameObject::Create("x")->AddComponent<Animator>();
  a->Play("A");
  a->SetTrigger("T");
  h.Step(2);
  EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).shortNameHash, 0);
  // Several calls and two frames without a controller produce one message in total, so an animator
  // left empty does not flood the log.
  EXPECT_EQ(h.LogCount("has no controller"), 1);
}

// --- transitions --------------------------------------------------------------------------------

// Idle --Show--> Show (0.5 s) --exit 1--> Load (loop) --Hide--> Hide (0.5 s) --exit 1--> Idle
class ShowLoadHide : public ::testing::Test {
 protected:
  ShowLoadHide() : h(Sixteenth()) {
    ctrl = std::make_shared<AnimatorController>();
    ctrl->AddParameter("Show", AnimatorControllerParameterType::Trigger);
    ctrl->AddParameter("Hide", AnimatorControllerParameterType::Trigger);
    // The references are used after further AddState calls because the transitions form a cycle
    // and can be wired only once the four states exist. They have to stay valid while states are
    // added.
    auto& idle = ctrl->AddState("Idle", PoseClip("idle", 1, 0, true));
    auto& show = ctrl->AddState("Show", TimeClip("show", 0.5f, false));
    auto& load = ctrl->AddState("Load", PoseClip("load", 1, 10, true));
    auto& hide = ctrl->AddState("Hide", TimeClip("hide", 0.5f, false));
    idle.AddTransition(show).AddCondition(AnimatorConditionMode::If, 0, "Show");
    show.AddTransition(load).SetExitTime(1.0f);
    load.AddTransition(hide).AddCondition(AnimatorConditionMode::If, 0, "Hide");
    hide.AddTransition(idle).SetExitTime(1.0f);
    animator = MakeAnimator(ctrl);
  }
  test::Harness h;
  std::shared_ptr<AnimatorController> ctrl;
  Animator* animator;
};

TEST_F(ShowLoadHide, TriggersAndExitTimesChainTheStates) {
  h.Step(3);
  EXPECT_TRUE(In(animator, "Idle"));
  animator->SetTrigger("Show");
  animator->SetTrigger("Show");  // set twice before use: still one transition
  h.Step(1);
  EXPECT_TRUE(In(animator, "Show"));
  EXPECT_FALSE(animator->GetBool("Show"));  // used up by the transition
  // Show lasts 0.5 s, so a frame is 0.125 of its pass: seven frames after entry give 0.875 and the
  // eighth meets the exit time.
  h.Step(7);
  EXPECT_TRUE(In(animator, "Show"));
  EXPECT_FLOAT_EQ(Now(animator), 0.875f);
  h.Step(1);  // reaches 1: Load is entered in the same update
  EXPECT_TRUE(In(animator, "Load"));
  EXPECT_FLOAT_EQ(X(animator), 10.0f);
  h.Step(20);
  EXPECT_TRUE(In(animator, "Load"));  // waits for its trigger
  animator->SetTrigger("Hide");
  h.Step(1);
  EXPECT_TRUE(In(animator, "Hide"));
  h.Step(8);
  EXPECT_TRUE(In(animator, "Idle"));
}

TEST_F(ShowLoadHide, DeactivatingResetsToDefaultsUnlessAskedToKeep) {
  h.Step(1);
  animator->SetTrigger("Show");
  // The first frame enters Show at 0, the ninth reaches its end and enters Load, and three more
  // pass there.
  h.Step(12);
  ASSERT_TRUE(In(animator, "Load"));
  animator->gameObject()->SetActive(false);
  animator->gameObject()->SetActive(true);
  // The reset is visible at once, with no step in between.
  EXPECT_TRUE(In(animator, "Idle"));
  animator->SetTrigger("Show");  // set right after activation: kept for the first update
  // Two frames are needed: the first enters Idle at 0 and the second checks its transitions and
  // finds the trigger.
  h.Step(2);
  EXPECT_TRUE(In(animator, "Show"));

  animator->keepAnimatorStateOnDisable = true;
  animator->gameObject()->SetActive(false);
  animator->gameObject()->SetActive(true);
  EXPECT_TRUE(In(animator, "Show"));
  // Disabling the component never resets.
  animator->keepAnimatorStateOnDisable = false;
  animator->set_enabled(false);
  animator->set_enabled(true);
  EXPECT_TRUE(In(animator, "Show"));
}

TEST(Transitions, LoopingExitTimeBelowOneIsMetOncePerPass) {
  test::Harness h(Sixteenth());
  auto ctrl = std::make_shared<AnimatorController>();
  ctrl->AddParameter("jump", AnimatorControllerParameterType::Bool);
  auto& run = ctrl->AddState("Run", TimeClip("run", 1, true));
  auto& jump = ctrl->AddState("Jump", TimeClip("jump", 1, false));
  // Exit time and condition have to hold in the same update. On a looping state an exit time below
  // 1 is met only by the update that crosses it, so the condition has to be true at 0.5, 1.5 and
  // so on.
  run.AddTransition(jump).SetExitTime(0.5f).AddCondition(AnimatorConditionMode::If, 0, "jump");
  auto* a = MakeAnimator(ctrl);
  h.Step(11);  // Run at 0.625: past this pass's exit time
  a->SetBool("jump", true);
  // 10/16 plus 13/16 is 1.4375. The bool is true all this time, yet Run stays because no exit
  // point was crossed.
  h.Step(13);  // up to 1.4375
  EXPECT_TRUE(In(a, "Run"));
  h.Step(1);  // crosses 1.5
  EXPECT_TRUE(In(a, "Jump"));
  EXPECT_TRUE(a->GetBool("jump"));  // bools are not used up
}

TEST(Transitions, NonLoopingExitTimeStaysMetUntilTheConditionsHold) {
  test::Harness h(Sixteenth());
  auto ctrl = std::make_shared<AnimatorController>();
  ctrl->AddParameter("go", AnimatorControllerParameterType::Trigger);
  auto& a0 = ctrl->AddState("A", TimeClip("a", 0.5f, false));
  auto& b0 = ctrl->AddState("B");
  a0.AddTransition(b0).SetExitTime(0.75f).AddCondition(AnimatorConditionMode::If, 0, "go");
  auto* a = MakeAnimator(ctrl);
  a->SetTrigger("go");
  // A lasts 0.5 s, so a frame adds 0.125: five moving frames give 0.625, and the next reaches the
  // exit time of 0.75.
  h.Step(6);  // 0.625
  EXPECT_TRUE(In(a, "A"));
  h.Step(1);  // 0.75
  EXPECT_TRUE(In(a, "B"));

  a->Play("A", 0, 0.0f);
  // 19 moving frames take A to 2.375, far past its exit time. Since A does not loop, the exit time
  // stays met and only the trigger is missing.
  h.Step(20);
  EXPECT_TRUE(In(a, "A"));
  a->SetTrigger("go");
  h.Step(1);
  EXPECT_TRUE(In(a, "B"));
}

struct ConditionCase {
  AnimatorControllerParameterType type;
  AnimatorConditionMode mode;
  float threshold;
  float value;  // set as float, int or bool
  bool taken;
};

// Both tables are indexed by the enumerator's integer value, so their entries have to follow the
// order of the enums.
const char* const kTypes[] = {"Float", "Int", "Bool", "Trigger"};
const char* const kModes[] = {"If", "IfNot", "Greater", "Less", "Equals", "NotEqual"};

// "Float Greater 0.1 at 0.5: taken".
std::string Describe(const ConditionCase& c) {
  std::ostringstream os;
  os << kTypes[static_cast<int>(c.type)] << " " << kModes[static_cast<int>(c.mode)] << " " << c.threshold << " at "
     << c.value << ": " << (c.taken ? "taken" : "not taken");
  return os.str();
}
void PrintTo(const ConditionCase& c, std::ostream* os) { *os << Describe(c); }

class Conditions : public ::testing::TestWithParam<ConditionCase> {};

TEST_P(Conditions, DecideTheTransition) {
  const auto& c = GetParam();
  test::Harness h;
  auto ctrl = std::make_shared<AnimatorController>();
  auto& p = ctrl->AddParameter("p", c.type);
  // These defaults lie below the thresholds used in the table, so a Greater or Equals row can pass
  // only through the value set later. For Less and NotEqual the default already satisfies the
  // condition; the rows of those modes marked not taken therefore also rely on the first update
  // entering A without checking transitions.
  p.defaultInt = -100;
  p.defaultFloat = -100;
  auto& a0 = ctrl->AddState("A");
  auto& b0 = ctrl->AddState("B");
  a0.AddTransition(b0).AddCondition(c.mode, c.threshold, "p");
  auto* a = MakeAnimator(ctrl);
  h.Step(1);
  using T = AnimatorControllerParameterType;
  // A trigger row would need a branch of its own here; the table has none.
  if (c.type == T::Float) a->SetFloat("p", c.value);
  if (c.type == T::Int) a->SetInteger("p", static_cast<int>(c.value));
  if (c.type == T::Bool) a->SetBool("p", c.value != 0);
  h.Step(1);
  EXPECT_EQ(In(a, "B"), c.taken);
}

using PT = AnimatorControllerParameterType;
using CM = AnimatorConditionMode;
// The rows that put the value on the threshold show that Greater and Less are strict: 0.1 is not
// greater than 0.1, and 3 is not less than 3.
INSTANTIATE_TEST_SUITE_P(Table, Conditions,
                         ::testing::Values(ConditionCase{PT::Float, CM::Greater, 0.1f, 0.5f, true},
                                           ConditionCase{PT::Float, CM::Greater, 0.1f, 0.1f, false},
                                           ConditionCase{PT::Float, CM::Less, 0.1f, 0.05f, true},
                                           ConditionCase{PT::Float, CM::Less, 0.1f, 0.2f, false},
                                           ConditionCase{PT::Int, CM::Equals, 3, 3, true},
                                           ConditionCase{PT::Int, CM::Equals, 3, 4, false},
                                           ConditionCase{PT::Int, CM::NotEqual, 3, 4, true},
                                           ConditionCase{PT::Int, CM::NotEqual, 3, 3, false},
                                           ConditionCase{PT::Int, CM::Greater, 3, 4, true},
                                           ConditionCase{PT::Int, CM::Less, 3, 3, false},
                                           ConditionCase{PT::Bool, CM::If, 0, 1, true},
                                           ConditionCase{PT::Bool, CM::If, 0, 0, false},
                                           ConditionCase{PT::Bool, CM::IfNot, 0, 0, true},
                                           ConditionCase{PT::Bool, CM::IfNot, 0, 1, false}),
                         [](const auto& info) {
                           const ConditionCase& c = info.param;
                           // Type and mode alone repeat between rows, and googletest requires
                           // unique names, so the threshold and the value are part of the name.
                           return std::string(kTypes[static_cast<int>(c.type)]) + kModes[static_cast<int>(c.mode)] +
                                  NameNumber(c.threshold) + "At" + NameNumber(c.value);
                         });

TEST(Transitions, AnyStateTransitionsReachFromEveryStateAndMayRefuseSelf) {
  test::Harness h(Sixteenth());
  auto journal = std::make_shared<Strings>();
  auto ctrl = std::make_shared<AnimatorController>();
  ctrl->AddParameter("hit", AnimatorControllerParameterType::Trigger);
  ctrl->AddParameter("again", AnimatorControllerParameterType::Trigger);
  auto& idle = ctrl->AddState("Idle");
  auto& walk = ctrl->AddState("Walk");
  auto& hit = ctrl->AddState("Hit");
  auto& j = hit.AddStateMachineBehaviour<Journaling>();
  j.label = "Hit";
  j.journal = journal;
  // With this off, the transition is skipped while Hit is current. The second one keeps the
  // default, which allows Hit to enter itself again.
  ctrl->layer(0).AddAnyStateTransition(hit).AddCondition(CM::If, 0, "hit").canTransitionToSelf = false;
  ctrl->layer(0).AddAnyStateTransition(hit).AddCondition(CM::If, 0, "again");
  (void)idle;
  auto* a = MakeAnimator(ctrl);
  h.Step(1);
  // Leaves the default state first, so that the transition is seen to start from a state with no
  // transition of its own.
  a->Play("Walk");
  h.Step(1);
  a->SetTrigger("hit");
  h.Step(1);
  EXPECT_TRUE(In(a, "Hit"));
  a->SetTrigger("hit");  // refused while in Hit: the trigger stays set
  h.Step(2);
  EXPECT_TRUE(a->GetBool("hit"));
  EXPECT_EQ(j.enters, 0);  // the prototype is not the instance
  EXPECT_EQ(a->GetBehaviour<Journaling>()->enters, 1);
  // The refused trigger is still set; clearing it leaves "again" as the only possible cause of the
  // next enter.
  a->ResetTrigger("hit");
  a->SetTrigger("again");  // may enter itself again
  h.Step(1);
  EXPECT_EQ(a->GetBehaviour<Journaling>()->enters, 2);
  EXPECT_FLOAT_EQ(Now(a), 0.0f);
  (void)walk;
}

TEST(Transitions, TargetIsNotCurrentUntilTheCrossFadeEnds) {
  test::Harness h(Sixteenth());
  auto ctrl = std::make_shared<AnimatorController>();
  ctrl->AddParameter("go", AnimatorControllerParameterType::Trigger);
  auto& a0 = ctrl->AddState("A", PoseClip("a", 1, 0, true));
  auto& b0 = ctrl->AddState("B", PoseClip("b", 1, 8, true));
  // 0.25 s is four frames. The fade starts in the update that sees the trigger, with B at weight
  // 0.
  a0.AddTransition(b0).SetDuration(0.25f).AddCondition(CM::If, 0, "go");
  auto* a = MakeAnimator(ctrl);
  h.Step(1);
  a->SetTrigger("go");
  h.Step(1);
  EXPECT_TRUE(In(a, "A"));
  EXPECT_TRUE(a->IsInTransition(0));
  EXPECT_TRUE(a->GetNextAnimatorStateInfo(0).IsName("B"));
  EXPECT_FLOAT_EQ(X(a), 0.0f);
  h.Step(2);  // half way
  EXPECT_TRUE(In(a, "A"));
  // Two of the four frames are done, so the pose is halfway between 0 and 8. B's own time has run
  // on from 0 to 0.125 meanwhile.
  EXPECT_FLOAT_EQ(X(a), 4.0f);
  EXPECT_FLOAT_EQ(a->GetNextAnimatorStateInfo(0).normalizedTime, 0.125f);
  h.Step(2);
  EXPECT_TRUE(In(a, "B"));
  EXPECT_FALSE(a->IsInTransition(0));
  EXPECT_FLOAT_EQ(X(a), 8.0f);
  // B keeps the time it gathered during the fade, four frames, instead of starting again at 0.
  EXPECT_FLOAT_EQ(Now(a), 0.25f);
  // Outside a transition there is no next state, and its info has hash 0.
  EXPECT_EQ(a->GetNextAnimatorStateInfo(0).shortNameHash, 0);

  // CrossFade: a fraction of the current state's pass (here 0.5 of 1 s).
  a->CrossFade("A", 0.5f);
  h.Step(1);
  EXPECT_TRUE(In(a, "B"));
  EXPECT_TRUE(a->GetNextAnimatorStateInfo(0).IsName("A"));
  // Half of B's 1 s pass is eight frames after the one that starts the fade, and A has advanced
  // just as far.
  h.Step(8);
  EXPECT_TRUE(In(a, "A"));
  EXPECT_FLOAT_EQ(Now(a), 0.5f);
}

// --- layers and override controllers -----------------------------------------------------------

TEST(Layers, LaterLayersOverrideByWeightAndPlayFindsTheirStates) {
  test::Harness h(Sixteenth());
  auto ctrl = std::make_shared<AnimatorController>();
  auto both = std::make_shared<AnimationClip>("both");
  both->SetCurve<Transform>("", "localPosition.x", AnimationCurve::Constant(0, 1, 2));
  both->SetCurve<Transform>("", "localPosition.y", AnimationCurve::Constant(0, 1, 3));
  ctrl->AddState("Base", both);
  auto& upper = ctrl->AddLayer("Upper");
  upper.AddState("Empty");
  upper.AddState("Wave", PoseClip("wave", 1, 10));
  auto* a = MakeAnimator(ctrl);
  h.Step(1);
  // The upper layer is in a state without a clip, so it writes nothing and the base pose shows
  // through.
  EXPECT_EQ(a->transform()->localPosition(), Vector3(2, 3, 0));
  a->Play("Wave");  // layer -1: the first layer that has it
  h.Step(1);
  EXPECT_TRUE(In(a, "Wave", 1));
  // Wave animates only x. The upper layer replaces that channel at full weight, while y still
  // comes from the base layer.
  EXPECT_EQ(a->transform()->localPosition(), Vector3(10, 3, 0));
  a->SetLayerWeight(a->GetLayerIndex("Upper"), 0.5f);
  h.Step(1);
  // At half weight x lies midway between the layers: 2 + (10 - 2) * 0.5 = 6.
  EXPECT_EQ(a->transform()->localPosition(), Vector3(6, 3, 0));
  EXPECT_EQ(a->layerCount(), 2);
}

TEST(OverrideController, ReplacesTheSecondClipSlotAndFollowsLaterChanges) {
  test::Harness h(Sixteenth());
  auto ctrl = std::make_shared<AnimatorController>();
  ctrl->AddParameter("MakeMove", AnimatorControllerParameterType::Trigger);
  auto idleClip = PoseClip("idle", 1, 0, true);
  auto moveClip = PoseClip("move", 1, 1);
  auto& idle = ctrl->AddState("Idle", idleClip);
  auto& move = ctrl->AddState("Move", moveClip);
  idle.AddTransition(move).AddCondition(CM::If, 0, "MakeMove");
  move.AddTransition(idle).SetExitTime(1.0f);
  auto* a = MakeAnimator(ctrl);
  h.Step(3);

  auto dance = PoseClip("dance", 2, 7);
  auto over = std::make_shared<AnimatorOverrideController>(a->runtimeAnimatorController());
  std::vector<AnimatorOverrideController::ClipPair> slots;
  // A pair holds the original clip and its replacement, which is null until one is set. The slots
  // follow the order of the states here, so index 1 is the move clip.
  over->GetOverrides(slots);
  ASSERT_EQ(slots.size(), 2u);
  EXPECT_EQ(slots[1].first, moveClip);
  EXPECT_EQ(slots[1].second, nullptr);
  slots[1].second = dance;
  over->ApplyOverrides(slots);
  a->set_runtimeAnimatorController(over);
  a->SetTrigger("MakeMove");
  h.Step(2);
  EXPECT_TRUE(In(a, "Move"));
  EXPECT_FLOAT_EQ(X(a), 7.0f);
  EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).length, 2.0f);
  EXPECT_EQ(over->animationClips(), (std::vector<std::shared_ptr<AnimationClip>>{idleClip, dance}));

  // An override made over an override starts from its replacements.
  auto again = std::make_shared<AnimatorOverrideController>(a->runtimeAnimatorController());
  EXPECT_EQ(again->Get("move"), dance);
  // The key is the original clip's name, even though "dance" had already taken its place in the
  // controller underneath.
  again->Set("move", PoseClip("spin", 1, -3));
  a->set_runtimeAnimatorController(again);
  a->SetTrigger("MakeMove");
  h.Step(2);
  EXPECT_FLOAT_EQ(X(a), -3.0f);
  // Changes to the assigned override show at the next update.
  again->Set(moveClip, PoseClip("hop", 1, 5));
  h.Step(1);
  EXPECT_FLOAT_EQ(X(a), 5.0f);
  again->Set(moveClip, nullptr);
  h.Step(1);
  // Clearing a replacement goes back to the original move clip with pose 1, not to the dance clip
  // (pose 7) it had started from.
  EXPECT_FLOAT_EQ(X(a), 1.0f);
}
