/*
 * Checks when animation clips send their events and what reaches the handlers. A clip with events
 * made by Ev usually goes to ClipEvents::Play, which sets up an animator with an EventReceiver
 * beside it. Stepping the harness then moves the state on, and the receiver's journal, read whole
 * or through Count, shows what fired and on which frame. The first step enters the state at time
 * 0, so time runs one frame behind the number of steps.
 */
#include "fixture.h"

using namespace animtest;

namespace {
// The float, string and object parameters keep their defaults, so an entry reads "Mid 0 0  - @8",
// the doubled space being the empty string.
AnimationEvent Ev(float time, std::string fn, int i = 0) {
  AnimationEvent e;
  e.time = time;
  e.functionName = std::move(fn);
  e.intParameter = i;
  return e;
}
}  // namespace

// One state playing `clip`; a receiver on the animator's object.
class ClipEvents : public ::testing::Test {
 protected:
  ClipEvents() : h(Sixteenth()) {}
  // The animator starts in S. Each call overwrites `receiver`, so a test with two animators must
  // save the pointer in between.
  Animator* Play(std::shared_ptr<AnimationClip> c, std::string name = "anim") {
    auto ctrl = std::make_shared<AnimatorController>();
    ctrl->AddState("S", std::move(c));
    ctrl->AddState("Other", PoseClip("other", 1, 0, true));
    auto* a = MakeAnimator(ctrl, std::move(name));
    receiver = a->gameObject()->AddComponent<EventReceiver>();
    for (const char* n : {"Start", "Mid", "End", "Quarter"}) receiver->Listen(n);
    return a;
  }
  int Count(const std::string& name) const {
    int n = 0;
    // rfind from position 0 matches only at the start, and the added space keeps a name from
    // counting longer names that begin with it.
    for (auto& g : receiver->got) n += g.rfind(name + " ", 0) == 0;
    return n;
  }
  test::Harness h;
  EventReceiver* receiver = nullptr;
};

TEST_F(ClipEvents, LoopingClipFiresEachEventOncePerPass) {
  auto c = TimeClip("loop", 1, true);
  c->AddEvent(Ev(0.5f, "Mid"));
  c->AddEvent(Ev(0.0f, "Start"));
  Play(c);
  h.Step(48);  // frames 0..47 of the frame counter; the state time is (frame)/16
  // Entered at 0 on the first frame, then each pass: 0.5 at frame 8, 1 at 16, 1.5 at 24, ...
  EXPECT_EQ(receiver->got, (Strings{"Start 0 0  - @0", "Mid 0 0  - @8", "Start 0 0  - @16", "Mid 0 0  - @24",
                                    "Start 0 0  - @32", "Mid 0 0  - @40"}));
}

// A frame moves the state by speed / 16 passes. At speed 40 one frame goes from 0 to 2.5 and meets
// Mid at 0.5, 1.5 and 2.5, and Quarter at 0.25, 1.25 and 2.25: three each.
struct SpeedCase {
  float speed;     // passes per second of a 1 s clip
  int frames;      // after the entry frame
  int mids;        // events at 0.5 met
  int quarters;    // events at 0.25 met
};

void PrintTo(const SpeedCase& c, std::ostream* os) { *os << "speed " << c.speed << " for " << c.frames << " frames"; }

class EventSweep : public ClipEvents, public ::testing::WithParamInterface<SpeedCase> {};

// Whatever the step, each crossing counts once: a step over several passes meets an event
// several times, a step landing on it meets it once.
TEST_P(EventSweep, CountsEveryCrossingOnce) {
  const auto& p = GetParam();
  auto c = TimeClip("loop", 1, true);
  c->AddEvent(Ev(0.5f, "Mid"));
  c->AddEvent(Ev(0.25f, "Quarter"));
  auto* a = Play(c);
  // Enters the state before the speed changes, so the counted frames start from exactly 0.
  h.Step(1);
  a->set_speed(p.speed);
  h.Step(p.frames);
  EXPECT_EQ(Count("Mid"), p.mids) << "speed " << p.speed;
  EXPECT_EQ(Count("Quarter"), p.quarters) << "speed " << p.speed;
}

INSTANTIATE_TEST_SUITE_P(Speeds, EventSweep,
                         ::testing::Values(SpeedCase{1, 16, 1, 1},      // 0 -> 1
                                           SpeedCase{8, 1, 1, 1},       // 0 -> 0.5 lands on Mid
                                           SpeedCase{8, 2, 1, 1},       // 0.5 -> 1 does not meet it again
                                           SpeedCase{4, 3, 1, 1},       // 0.25 steps land on both
                                           SpeedCase{40, 1, 3, 3},      // 0 -> 2.5 in one step
                                           SpeedCase{0, 30, 0, 0},      // frozen
                                           SpeedCase{0.5f, 64, 2, 2}),  // 0 -> 2
                         [](const auto& info) {
                           // Test names must be unique and may not hold a dot: the frame count
                           // tells the two cases at speed 8 apart, and 0.5 for 64 frames gives
                           // "Speed0_5For64".
                           return "Speed" + NameNumber(info.param.speed) + "For" + std::to_string(info.param.frames);
                         });

TEST_F(ClipEvents, NonLoopingClipFiresOnceEvenAsTimeRunsOn) {
  auto c = TimeClip("once", 0.5f, false);
  c->AddEvent(Ev(0.125f, "Quarter"));
  c->AddEvent(Ev(0.5f, "End"));
  Play(c);
  h.Step(40);  // to 4.875 passes
  EXPECT_EQ(Count("Quarter"), 1);
  EXPECT_EQ(Count("End"), 1);
  // End sits at the very end of the clip, 0.5 s, which frame 8 reaches exactly.
  EXPECT_EQ(receiver->got[1], "End 0 0  - @8");
}

TEST_F(ClipEvents, ArgumentsReachHandlersOfEachKindInComponentOrder) {
  struct Typed : Behaviour {
    Strings got;
    void OnInt(int v) { got.push_back("int " + ToString(v)); }
    void OnFloat(float v) { got.push_back("float " + ToString(v)); }
    void OnString(const std::string& v) { got.push_back("string " + v); }
    void OnObject(Object* o) { got.push_back("object " + (o ? o->name() : std::string("null"))); }
    void Awake() override {
      RegisterMessage("Fire", &Typed::OnInt);
      RegisterMessage("FireF", &Typed::OnFloat);
      RegisterMessage("FireS", &Typed::OnString);
      RegisterMessage("FireO", &Typed::OnObject);
    }
  };
  auto c = TimeClip("args", 1, false);
  auto* prop = GameObject::Create("Prop");
  AnimationEvent e = Ev(0.25f, "Fire", 7);
  e.floatParameter = 1.5f;
  e.stringParameter = "hi";
  e.objectReferenceParameter = prop;
  // The four events share one time and differ only in the function called; typed->got shows them
  // firing in the order they were added.
  for (const char* fn : {"Fire", "FireF", "FireS", "FireO"}) {
    e.functionName = fn;
    c->AddEvent(e);
  }
  auto* a = Play(c);
  receiver->Listen("Fire");
  auto* typed = a->gameObject()->AddComponent<Typed>();
  h.Step(6);
  EXPECT_EQ(typed->got, (Strings{"int 7", "float 1.5", "string hi", "object Prop"}));
  EXPECT_EQ(receiver->got, (Strings{"Fire 7 1.5 hi Prop @4"}));  // the earlier component first
}

TEST_F(ClipEvents, EventsOfASharedClipChangeForEveryAnimatorAtRunTime) {
  auto c = TimeClip("shared", 1, true);
  auto* a = Play(c, "a");
  auto* ra = receiver;
  auto* b = Play(c, "b");
  auto* rb = receiver;
  h.Step(4);
  c->AddEvent(Ev(0.5f, "Mid"));
  h.Step(16);
  EXPECT_EQ(ra->got.size(), 1u);
  EXPECT_EQ(rb->got.size(), 1u);
  c->ClearEvents();
  h.Step(32);
  EXPECT_EQ(ra->got.size(), 1u);
  c->set_events({Ev(0.75f, "End"), Ev(0.25f, "Quarter")});
  ASSERT_EQ(c->events().size(), 2u);
  EXPECT_EQ(c->events()[0].functionName, "Quarter");  // kept in time order
  // The state stands at 3.1875 passes here, so 16 more frames meet 3.25 and 3.75: two entries on
  // top of the one from Mid.
  h.Step(16);
  EXPECT_EQ(rb->got.size(), 3u);
  (void)a;
  (void)b;
}

TEST_F(ClipEvents, AHandlerThatDisablesTheAnimatorStopsTheRestOfTheUpdate) {
  auto c = TimeClip("loop", 1, true);
  c->AddEvent(Ev(0.25f, "Quarter"));
  c->AddEvent(Ev(0.5f, "Mid"));
  auto* a = Play(c);
  receiver->onEvent = [a](const std::string& n) {
    if (n == "Quarter") a->set_enabled(false);
  };
  h.Step(1);
  a->set_speed(12);  // 0 -> 0.75 in the next step: both events met
  h.Step(3);
  EXPECT_EQ(Count("Quarter"), 1);
  EXPECT_EQ(Count("Mid"), 0);
  // The time had already moved to 0.75 when Quarter was sent, and the two remaining frames add
  // nothing while the animator is disabled.
  EXPECT_FLOAT_EQ(Now(a), 0.75f);
}

TEST_F(ClipEvents, ReEnteringFiresTheStartEventAgainKeepingPlayingDoesNot) {
  auto c = TimeClip("loop", 1, true);
  c->AddEvent(Ev(0.0f, "Start"));
  auto* a = Play(c);
  h.Step(4);
  // Without a time, Play on the state already playing lets it run on; the 0.0f given below
  // restarts it, which fires the event at 0 again.
  a->Play("S");
  h.Step(4);
  EXPECT_EQ(Count("Start"), 1);
  a->Play("S", 0, 0.0f);
  h.Step(1);
  EXPECT_EQ(Count("Start"), 2);
  // Jumps by Play do not count as crossings.
  a->Play("S", 0, 0.9f);
  h.Step(1);
  EXPECT_EQ(Count("Start"), 2);
}

TEST_F(ClipEvents, BothStatesOfACrossFadeFireTheirEvents) {
  auto c = TimeClip("loop", 1, true);
  c->AddEvent(Ev(0.25f, "Quarter"));
  auto d = TimeClip("other", 1, true);
  d->AddEvent(Ev(0.125f, "Mid"));
  auto ctrl = std::make_shared<AnimatorController>();
  ctrl->AddState("S", c);
  ctrl->AddState("T", d);
  auto* a = MakeAnimator(ctrl);
  receiver = a->gameObject()->AddComponent<EventReceiver>();
  receiver->Listen("Quarter");
  receiver->Listen("Mid");
  h.Step(2);
  // T starts at 0 on frame 2 and meets 0.125 two frames later. The fade outlasts the four frames
  // stepped, so S still plays and sends too.
  a->CrossFade("T", 0.5f);
  h.Step(4);
  EXPECT_EQ(receiver->got, (Strings{"Mid 0 0  - @4", "Quarter 0 0  - @5"}));
}

TEST_F(ClipEvents, MissingReceiversAreLoggedOnce) {
  auto c = TimeClip("loop", 0.25f, true);
  c->AddEvent(Ev(0.125f, "NobodyListens"));
  Play(c);
  // Frame 29 is at 1.8125 s, so the 0.25 s loop has met the event seven times, yet one line is
  // logged.
  h.Step(30);
  EXPECT_EQ(h.LogCount("NobodyListens has no receiver"), 1);
}
