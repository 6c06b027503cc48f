/*
 * Pins down the behaviour of single tweens: the frame in which they start and end, their exact end
 * values, the order of their callbacks, and what their controls and options do. The tests create a
 * tween, step the engine by a known number of frames and compare positions or the recorded calls.
 * One step is a sixtieth of a second, so a duration of 1 completes on step 60. Creation only
 * schedules work: the start value is read at the first update after any delay, unless From or a
 * completing kill asks for it sooner. Linear easing is chosen where a value in mid-flight is
 * checked, because time and distance then match.
 */
#include <stdexcept>

#include "tween_fixture.h"

using namespace tween_test;

namespace {

class Tweens : public TweenFixture {};

// Makes a tween in its first Update, and notes x in every LateUpdate.
struct MakesTweenInUpdate : Behaviour {
  // Must be set before the first step, since the first Update hands it to MoveX and LateUpdate
  // reads its position.
  Transform* target = nullptr;
  bool made = false;
  std::vector<float> seen;
  void Update() override {
    // Without this guard a new tween would be made in each frame, and the values in seen could no
    // longer be tied to one start.
    if (made) return;
    made = true;
    tween::MoveX(target, 1.0f, 1.0f).SetEase(Ease::Linear);
  }
  // Taken late in the frame, so a move made earlier in the same frame is visible in the sample.
  void LateUpdate() override { seen.push_back(target->position().x); }
};

}  // namespace

// --- timing rules -------------------------------------------------------------------------

TEST_F(Tweens, StartValueIsReadAtTheFirstUpdateAndOneSecondEndsOnTheSixtiethFrame) {
  // The end is 1 and the start becomes -1, so the distance is 2 and one step moves 2/60.
  Tween t = tween::Move(tr, {1, 0, 0}, 1.0f).SetEase(Ease::Linear);
  Watch(t, "t");
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(tr->position(), Vector3(0.0f)) << "nothing moves inside the creating call";
  tr->set_position({-1, 0, 0});  // moved before its first update: the tween starts from here

  h.Step();
  EXPECT_EQ(Names(), (std::vector<std::string>{"t start", "t update"}));
  EXPECT_NEAR(tr->position().x, -1.0f + 2.0f / 60.0f, 1e-4f);
  // Step 59 in total, the last one before the end: no completion yet, and x is still short of 1.
  h.Step(58);
  EXPECT_EQ(Count("t complete"), 0);
  EXPECT_LT(tr->position().x, 1.0f);
  h.Step();
  EXPECT_EQ(FrameOf("t complete"), 60);
  // Compared without a tolerance: the last update must write the end value itself and not a sum of
  // small steps.
  EXPECT_EQ(tr->position(), Vector3(1, 0, 0)) << "the end value exactly";
  EXPECT_FALSE(t.IsActive());
}

TEST_F(Tweens, ATweenMadeInUpdateFirstMovesOnTheNextFrame) {
  auto* maker = go->AddComponent<MakesTweenInUpdate>();
  maker->target = tr;
  h.Step(2);
  ASSERT_EQ(maker->seen.size(), 2u);
  EXPECT_EQ(maker->seen[0], 0.0f) << "the tween pass of the creating frame leaves it alone";
  EXPECT_NEAR(maker->seen[1], 1.0f / 60.0f, 1e-4f);
}

TEST_F(Tweens, ZeroDurationAndDelayedCallsCompleteOnALaterFrameNeverInTheCall) {
  // A duration of 0 still waits for an update, so neither the value nor the callback may show
  // before the first step.
  Tween zero = tween::MoveX(tr, 5.0f, 0.0f).OnComplete(Mark("zero"));
  tween::DelayedCall(0.0f, Mark("call 0"));
  tween::DelayedCall(0.5f, Mark("call 0.5"));
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(tr->position().x, 0.0f);
  h.Step();
  EXPECT_EQ(tr->position().x, 5.0f);
  EXPECT_EQ(FrameOf("zero"), 1);
  EXPECT_EQ(FrameOf("call 0"), 1);
  // 41 steps in all go beyond frame 30, so a delayed call that repeated would be counted twice.
  h.Step(40);
  EXPECT_EQ(FrameOf("call 0.5"), 30);
  EXPECT_EQ(Count("call 0.5"), 1);
}

TEST_F(Tweens, DelayHoldsTheStartUntilItEnds) {
  Tween t = tween::MoveX(tr, 1.0f, 0.5f).SetEase(Ease::Linear).SetDelay(0.5f);
  Watch(t, "t");
  h.Step(29);
  EXPECT_TRUE(calls.empty());
  // Set after 29 steps, one before the delay ends. The start read in step 30 is therefore 0.5, not
  // 0.
  tr->set_position({0.5f, 0, 0});  // during the delay: still before the start
  h.Step();
  EXPECT_EQ(FrameOf("t start"), 30);
  // The step that ends the delay has no time left over for moving, so x still equals the start
  // just read. The 30 frames of movement follow and end at frame 60.
  EXPECT_NEAR(tr->position().x, 0.5f, 1e-4f);
  h.Step(30);
  EXPECT_EQ(FrameOf("t complete"), 60);
  EXPECT_EQ(tr->position().x, 1.0f);
}

// --- end values and callback order per kind -----------------------------------------------

TEST_F(Tweens, EveryKindEndsOnItsValueWithCallbacksInOrder) {
  GameObject* parent = GameObject::Create("parent");
  // The offset parent separates world from local results: a local x of 1 is a world x of 11. MoveY
  // must therefore leave 11 in x, and LocalMove to 4 must end at a world x of 14.
  parent->transform()->set_position({10, 0, 0});
  struct Case {
    const char* name;
    // Cases hold functions, not tweens, because a tween needs an object that the loop below
    // creates for its own case.
    std::function<Tween(Transform*, Values*)> make;
    std::function<void(Transform*, Values*)> check;
  };
  // The start is not zero in any axis, so a single-axis move that disturbed the other two would be
  // noticed. Punches and shakes must come back to exactly this point.
  const Vector3 p0(1, 2, 3);
  std::vector<Case> cases = {
      {"Move", [](Transform* t, Values*) { return tween::Move(t, {4, 5, 6}, 1); },
       [](Transform* t, Values*) { EXPECT_EQ(t->position(), Vector3(4, 5, 6)); }},
      {"MoveX keeps y and z", [](Transform* t, Values*) { return tween::MoveX(t, 7, 1); },
       [](Transform* t, Values*) { EXPECT_EQ(t->position(), Vector3(7, 2, 3)); }},
      {"MoveY", [](Transform* t, Values*) { return tween::MoveY(t, 7, 1); },
       [](Transform* t, Values*) { EXPECT_EQ(t->position(), Vector3(11, 7, 3)); }},
      {"MoveZ", [](Transform* t, Values*) { return tween::MoveZ(t, 7, 1); },
       [](Transform* t, Values*) { EXPECT_EQ(t->position(), Vector3(11, 2, 7)); }},
      {"LocalMove", [](Transform* t, Values*) { return tween::LocalMove(t, {4, 5, 6}, 1); },
       [](Transform* t, Values*) {
         EXPECT_EQ(t->localPosition(), Vector3(4, 5, 6));
         EXPECT_TRUE(Near(t->position(), {14, 5, 6}));
       }},
      {"LocalMoveX", [](Transform* t, Values*) { return tween::LocalMoveX(t, -1, 1); },
       [](Transform* t, Values*) { EXPECT_EQ(t->localPosition(), Vector3(-1, 2, 3)); }},
      {"LocalMoveY", [](Transform* t, Values*) { return tween::LocalMoveY(t, -1, 1); },
       [](Transform* t, Values*) { EXPECT_EQ(t->localPosition(), Vector3(1, -1, 3)); }},
      {"LocalMoveZ", [](Transform* t, Values*) { return tween::LocalMoveZ(t, -1, 1); },
       [](Transform* t, Values*) { EXPECT_EQ(t->localPosition(), Vector3(1, 2, -1)); }},
      {"Rotate", [](Transform* t, Values*) { return tween::Rotate(t, {10, 20, 30}, 1); },
       [](Transform* t, Values*) { EXPECT_TRUE(Near(t->rotation(), Quat::Euler(10, 20, 30))); }},
      {"LocalRotate", [](Transform* t, Values*) { return tween::LocalRotate(t, {0, 0, 90}, 1); },
       [](Transform* t, Values*) { EXPECT_TRUE(Near(t->localRotation(), Quat::Euler(0, 0, 90))); }},
      {"Scale", [](Transform* t, Values*) { return tween::Scale(t, Vector3(2, 3, 4), 1); },
       [](Transform* t, Values*) { EXPECT_EQ(t->localScale(), Vector3(2, 3, 4)); }},
      {"Scale uniform", [](Transform* t, Values*) { return tween::Scale(t, 0.5f, 1); },
       [](Transform* t, Values*) { EXPECT_EQ(t->localScale(), Vector3(0.5f)); }},
      {"PunchPosition", [](Transform* t, Values*) { return tween::PunchPosition(t, {1, 0, 0}, 1, 8, 1); },
       [p0](Transform* t, Values*) { EXPECT_EQ(t->localPosition(), p0); }},
      {"PunchRotation", [](Transform* t, Values*) { return tween::PunchRotation(t, {0, 0, 30}, 1, 10, 1); },
       [](Transform* t, Values*) { EXPECT_EQ(t->localRotation(), Quat::Euler(0, 0, 45)); }},
      {"PunchScale", [](Transform* t, Values*) { return tween::PunchScale(t, Vector3(0.1f), 1, 2, 1); },
       [](Transform* t, Values*) { EXPECT_EQ(t->localScale(), Vector3(1)); }},
      {"ShakePosition", [](Transform* t, Values*) { return tween::ShakePosition(t, 1, 0.5f); },
       [p0](Transform* t, Values*) { EXPECT_EQ(t->localPosition(), p0); }},
      {"ShakeRotation", [](Transform* t, Values*) { return tween::ShakeRotation(t, 1, Vector3(0, 0, 15), 6); },
       [](Transform* t, Values*) { EXPECT_EQ(t->localRotation(), Quat::Euler(0, 0, 45)); }},
      {"Jump", [](Transform* t, Values*) { return tween::Jump(t, {5, 0, 0}, 2, 3, 1); },
       [](Transform* t, Values*) { EXPECT_EQ(t->position(), Vector3(5, 0, 0)); }},
      {"LocalJump", [](Transform* t, Values*) { return tween::LocalJump(t, {5, 0, 0}, -1.5f, 1, 1); },
       [](Transform* t, Values*) { EXPECT_EQ(t->localPosition(), Vector3(5, 0, 0)); }},
      {"Path", [](Transform* t, Values*) { return tween::Path(t, {{1, 5, 3}, {4, 5, 3}}, 1); },
       [](Transform* t, Values*) { EXPECT_EQ(t->position(), Vector3(4, 5, 3)); }},
      {"LocalPath", [](Transform* t, Values*) { return tween::LocalPath(t, {{0, 0, 0}, {2, 0, 0}}, 1); },
       [](Transform* t, Values*) { EXPECT_EQ(t->localPosition(), Vector3(2, 0, 0)); }},
      {"To float",
       [](Transform*, Values* v) {
         return tween::To<float>(v, [v] { return v->f; }, [v](float x) { v->f = x; }, 3.5f, 1);
       },
       [](Transform*, Values* v) { EXPECT_EQ(v->f, 3.5f); }},
      {"To Vector2",
       [](Transform*, Values* v) {
         return tween::To<Vector2>(v, [v] { return v->v2; }, [v](Vector2 x) { v->v2 = x; }, Vector2(1, -1), 1);
       },
       [](Transform*, Values* v) { EXPECT_EQ(v->v2, Vector2(1, -1)); }},
      {"To Vector3",
       [](Transform*, Values* v) {
         return tween::To<Vector3>(v, [v] { return v->v3; }, [v](Vector3 x) { v->v3 = x; }, Vector3(1, 2, 3), 1);
       },
       [](Transform*, Values* v) { EXPECT_EQ(v->v3, Vector3(1, 2, 3)); }},
      {"To Vector4",
       [](Transform*, Values* v) {
         return tween::To<Vector4>(v, [v] { return v->v4; }, [v](Vector4 x) { v->v4 = x; }, Vector4(1, 2, 3, 4), 1);
       },
       [](Transform*, Values* v) { EXPECT_EQ(v->v4, Vector4(1, 2, 3, 4)); }},
      {"To Color",
       [](Transform*, Values* v) {
         return tween::To<Color>(v, [v] { return v->c; }, [v](Color x) { v->c = x; }, Color::blue(), 1);
       },
       [](Transform*, Values* v) { EXPECT_EQ(v->c, Color::blue()); }},
      {"ToAlpha keeps the colour",
       [](Transform*, Values* v) {
         return tween::ToAlpha(v, [v] { return v->c; }, [v](Color x) { v->c = x; }, 0.0f, 1);
       },
       [](Transform*, Values* v) { EXPECT_EQ(v->c, Color(1.0f, 0.5f, 0.25f, 0.0f)); }},
      {"DelayedCall", [](Transform*, Values*) { return tween::DelayedCall(1, nullptr); },
       [](Transform*, Values*) {}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* obj = GameObject::Create(c.name, parent->transform());
    Transform* t = obj->transform();
    t->set_localPosition(p0);
    // A start rotation other than identity makes the rotation punch and shake prove that they
    // return to where they began.
    t->set_localRotation(Quat::Euler(0, 0, 45));
    auto* values = obj->AddComponent<Values>();
    // The record is emptied for each case, but frame numbers go on counting from the fixture's
    // start.
    calls.clear();
    Tween tw = c.make(t, values);
    // An empty handle would record nothing, so the case stops here instead of failing later in
    // less obvious ways.
    ASSERT_TRUE(tw.IsActive());
    Watch(tw, "t");
    h.Step(60);
    c.check(t, values);
    std::vector<std::string> names = Names();
    // Start, at least one update, complete and kill make four entries. The check also guards the
    // index size() - 2 below.
    ASSERT_GE(names.size(), 4u);
    EXPECT_EQ(names.front(), "t start");
    EXPECT_EQ(names[names.size() - 2], "t complete");
    EXPECT_EQ(names.back(), "t kill");
    // Taking away start, complete and kill leaves the updates: 63 entries would mean 60 of them.
    EXPECT_EQ(Count("t update"), static_cast<int>(names.size()) - 3) << "only updates in between";
    // During a step StepIndex adds 1 to the frames passed so far; after the step the frame count
    // itself has advanced. The plain difference therefore names the last step taken, 60 for the
    // first case and 120 for the second.
    EXPECT_EQ(FrameOf("t complete"), static_cast<int>(Time::frameCount() - start));
    EXPECT_FALSE(tw.IsActive());
  }
}

TEST_F(Tweens, RotationTakesTheShortWayUnlessToldOtherwise) {
  struct Case {
    const char* name;
    RotateMode mode;
    bool relative;
    float to;
    float midZ;  // after half of a linear tween from z = 350
  };
  // The start is 350. Fast reaches 10 by turning 20 degrees forward, so half-way is 360, which is
  // 0. Beyond 360 takes the numbers literally and turns back 340 degrees, with its middle at 180.
  // Relative adds half of 90 to get 395, which is 35, and the axis modes add half of -20 or 20.
  Case cases[] = {
      {"fast: through 360", RotateMode::Fast, false, 10, 0},
      {"beyond 360: back through 180", RotateMode::FastBeyond360, false, 10, 180},
      {"relative adds", RotateMode::Fast, true, 90, 35},
      {"local axis add", RotateMode::LocalAxisAdd, false, -20, 340},
      {"world axis add", RotateMode::WorldAxisAdd, false, 20, 0},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    Transform* t = GameObject::Create(c.name)->transform();
    t->set_eulerAngles({0, 0, 350});
    tween::Rotate(t, {0, 0, c.to}, 1, c.mode).SetRelative(c.relative).SetEase(Ease::Linear);
    h.Step(30);
    EXPECT_TRUE(Near(t->rotation(), Quat::Euler(0, 0, c.midZ), 0.5f));
    h.Step(30);
    // Adding modes end at start plus amount, such as 350 + 90 = 440 for the relative case. The
    // comparison is by angle between rotations, so 440 and 80 count as the same.
    float endZ = c.relative || c.mode == RotateMode::LocalAxisAdd || c.mode == RotateMode::WorldAxisAdd ? 350 + c.to
                                                                                                      : c.to;
    EXPECT_TRUE(Near(t->rotation(), Quat::Euler(0, 0, endZ)));
  }
}

TEST_F(Tweens, JumpHopsUpOrDipsAndLandsOnTheEnd) {
  Transform* up = GameObject::Create("up")->transform();
  Transform* dip = GameObject::Create("dip")->transform();
  // A single linear hop peaks half-way: after 30 steps x is 1 of 2, and y is the full jump height,
  // upwards or, with a negative one, downwards.
  tween::Jump(up, {2, 0, 0}, 1.5f, 1, 1).SetEase(Ease::Linear);
  tween::Jump(dip, {2, 0, 0}, -1.5f, 1, 1).SetEase(Ease::Linear);
  h.Step(30);
  EXPECT_TRUE(Near(up->position(), {1, 1.5f, 0}, 1e-3f));
  EXPECT_TRUE(Near(dip->position(), {1, -1.5f, 0}, 1e-3f));
  h.Step(30);
  EXPECT_EQ(up->position(), Vector3(2, 0, 0));
  EXPECT_EQ(dip->position(), Vector3(2, 0, 0));
}

TEST_F(Tweens, PathRunsThroughEachWaypointAtAnEvenSpeed) {
  // Legs of 1 and 3 units: the corner is reached after a quarter of the time.
  tween::Path(tr, {{1, 0, 0}, {1, 3, 0}}, 1).SetEase(Ease::Linear);
  // The whole path is 4 units long and takes 60 frames. After 15 steps 1 unit is covered, exactly
  // the corner; after 45 it is 3 units, which is 2 up the second leg.
  h.Step(15);
  EXPECT_TRUE(Near(tr->position(), {1, 0, 0}, 1e-3f));
  h.Step(30);
  EXPECT_TRUE(Near(tr->position(), {1, 2, 0}, 1e-3f));
}

TEST_F(Tweens, PunchSwingsAroundTheStartWithElasticityClamped) {
  Transform* elastic = GameObject::Create("elasticity 5")->transform();
  Transform* one = GameObject::Create("elasticity 1")->transform();
  Transform* none = GameObject::Create("elasticity 0")->transform();
  // The three punches differ only in elasticity, the last argument, so differences between them
  // come from it alone.
  tween::PunchPosition(elastic, {1, 0, 0}, 1, 6, 5.0f).SetEase(Ease::Linear);
  tween::PunchPosition(one, {1, 0, 0}, 1, 6, 1.0f).SetEase(Ease::Linear);
  tween::PunchPosition(none, {1, 0, 0}, 1, 6, 0.0f).SetEase(Ease::Linear);
  float minOne = 0, minNone = 0, maxNone = 0;
  // Stops one step before the end, because step 60 puts the object back exactly on its start and
  // is checked separately.
  for (int i = 0; i < 59; ++i) {
    h.Step();
    EXPECT_EQ(elastic->position(), one->position()) << "elasticity above 1 acts as 1";
    minOne = std::min(minOne, one->position().x);
    minNone = std::min(minNone, none->position().x);
    maxNone = std::max(maxNone, none->position().x);
  }
  EXPECT_LT(minOne, -0.1f) << "swings past the start";
  EXPECT_GE(minNone, 0.0f) << "no elasticity: never past the start";
  // Guards the check above it: an object that did not move would also stay at or above 0.
  EXPECT_GT(maxNone, 0.5f);
  h.Step();
  EXPECT_EQ(one->position(), Vector3(0.0f));
}

TEST_F(Tweens, ShakeStaysWithinItsStrengthOnItsAxesAndEndsAtTheStart) {
  tr->set_position({1, 1, 1});
  // Strength is given per axis, with z at 0, so each axis can be held to its own limit.
  tween::ShakePosition(tr, 1, Vector3(0.5f, 0.25f, 0), 10, 90, true);
  bool moved = false;
  for (int i = 0; i < 59; ++i) {
    h.Step();
    Vector3 off = tr->position() - Vector3(1, 1, 1);
    EXPECT_LE(std::fabs(off.x), 0.5f + 1e-4f);
    EXPECT_LE(std::fabs(off.y), 0.25f + 1e-4f);
    EXPECT_EQ(off.z, 0.0f) << "no strength on z";
    // Remembers whether any frame showed a real offset; without it a shake that did nothing would
    // pass all the limits.
    moved = moved || glm::length(off) > 0.05f;
  }
  EXPECT_TRUE(moved);
  h.Step();
  EXPECT_EQ(tr->position(), Vector3(1, 1, 1));
}

// --- options ------------------------------------------------------------------------------

TEST_F(Tweens, RelativeFromAndSpeedBased) {
  Transform* rel = GameObject::Create("relative")->transform();
  Transform* from = GameObject::Create("from")->transform();
  Transform* fromRel = GameObject::Create("from relative")->transform();
  Transform* speed = GameObject::Create("speed")->transform();
  Transform* rot = GameObject::Create("rotation from")->transform();
  for (Transform* t : {rel, from, fromRel, speed}) t->set_position({1, 0, 0});
  rot->set_eulerAngles({0, 0, 10});

  // Relative adds the value to the start: 1 + 2 = 3.
  tween::MoveX(rel, 2, 1).SetRelative();
  // The scale given is where it begins, and the current scale of 1 is where it ends.
  tween::Scale(from, 0.0f, 0.5f).SetDelay(0.5f).From();
  // From with true counts the given value from the current one: it begins at 1 + 2 = 3 and returns
  // to 1.
  tween::MoveX(fromRel, 2, 1).From(true);
  // When speed based, the third argument is units per second. From 1 to 3 is 2 units, so at 1 per
  // second it lasts 120 frames.
  Tween sp = tween::MoveX(speed, 3, 1).SetSpeedBased().OnComplete(Mark("speed done"));
  tween::Rotate(rot, {0, 0, 30}, 0.5f).From();

  // Checked before any step, since the start value has to be in place inside the creating call.
  EXPECT_EQ(from->localScale(), Vector3(0.0f)) << "From shows its start value at once";
  EXPECT_EQ(fromRel->position().x, 3.0f);
  EXPECT_TRUE(Near(rot->rotation(), Quat::Euler(0, 0, 30)));
  h.Step(29);
  EXPECT_EQ(from->localScale(), Vector3(0.0f)) << "held through the delay";
  // 60 steps in total: the tweens of one second and the one with half a second of delay plus half
  // of movement end together.
  h.Step(31);
  EXPECT_EQ(rel->position().x, 3.0f);
  EXPECT_EQ(from->localScale(), Vector3(1.0f));
  EXPECT_EQ(fromRel->position().x, 1.0f);
  EXPECT_TRUE(Near(rot->rotation(), Quat::Euler(0, 0, 10)));
  EXPECT_TRUE(sp.IsActive()) << "2 units at 1 unit/s take 2 s";
  h.Step(60);
  EXPECT_EQ(FrameOf("speed done"), 120);
  EXPECT_EQ(speed->position().x, 3.0f);
}

TEST_F(Tweens, YoyoPlaysBackWithTheCurveMirrored) {
  Transform* lin = GameObject::Create("linear")->transform();
  tween::MoveX(lin, 1, 1).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
  // A curve that is not symmetric is needed here; with a linear one, mirroring could not be told
  // from applying the ease anew.
  Tween t = tween::MoveX(tr, 1, 1).SetEase(Ease::OutCubic).SetLoops(2, LoopType::Yoyo).OnComplete(Mark("done"));
  h.Step(15);
  float forwardAtQuarter = tr->position().x;
  h.Step(45);
  EXPECT_NEAR(lin->position().x, 1.0f, 1e-4f);
  h.Step(30);
  EXPECT_NEAR(lin->position().x, 0.5f, 1e-4f);
  h.Step(15);
  // Frame 105 is 45 frames into the way back, which mirrors frame 15. OutCubic at a quarter is 1 -
  // 0.75^3, about 0.58. Easing the way back as a new move would give about 0.02 instead.
  EXPECT_NEAR(tr->position().x, forwardAtQuarter, 1e-3f) << "three quarters of the way back = a quarter forward";
  h.Step(15);
  EXPECT_EQ(FrameOf("done"), 120);
  EXPECT_EQ(tr->position().x, 0.0f);
  EXPECT_EQ(Count("done"), 1);
}

TEST_F(Tweens, RestartAndIncrementalLoops) {
  auto* v = go->AddComponent<Values>();
  Transform* spin = GameObject::Create("spin")->transform();
  tween::MoveX(tr, 1, 1).SetEase(Ease::Linear).SetLoops(3, LoopType::Restart).OnComplete(Mark("restart done"));
  tween::To<float>(v, [v] { return v->f; }, [v](float x) { v->f = x; }, 1.0f, 1)
      .SetEase(Ease::Linear)
      .SetLoops(3, LoopType::Incremental);
  // A spin past 360 degrees: +90 per loop.
  tween::LocalRotate(spin, {0, 0, 90}, 1, RotateMode::FastBeyond360)
      .SetRelative()
      .SetEase(Ease::Linear)
      .SetLoops(4, LoopType::Incremental);
  // Half-way through the second loop: restarting begins again from 0 and shows 0.5, while
  // incremental builds on the first loop's end and shows 1.5.
  h.Step(90);
  EXPECT_NEAR(tr->position().x, 0.5f, 1e-3f);
  EXPECT_NEAR(v->f, 1.5f, 1e-3f);
  h.Step(120);
  // At frame 210 three and a half loops of 90 degrees are done, which makes 315.
  EXPECT_TRUE(Near(spin->localRotation(), Quat::Euler(0, 0, 315), 0.1f));
  EXPECT_EQ(FrameOf("restart done"), 180);
  EXPECT_EQ(tr->position().x, 1.0f);
  EXPECT_NEAR(v->f, 3.0f, 1e-4f);
  h.Step(30);
  // The fourth loop brings the spin to 360 degrees, the same rotation as identity.
  EXPECT_TRUE(Near(spin->localRotation(), Quat::identity()));
}

TEST_F(Tweens, EndlessLoopsRunUntilCompletedByHand) {
  Tween t = tween::MoveX(tr, 1, 1).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
  Watch(t, "t");
  // Odd loops run forward and even ones backward, so the twelfth goes from 1 to 0 and is at 0.5
  // after half its frames.
  h.Step(60 * 11 + 30);  // half-way back in the twelfth loop
  EXPECT_TRUE(t.IsPlaying());
  EXPECT_EQ(Count("t complete"), 0);
  EXPECT_NEAR(tr->position().x, 0.5f, 1e-3f);
  // An endless tween has no last loop, so completing it finishes the loop it is in. It then
  // completes and is killed like a finite one.
  t.Complete();
  EXPECT_EQ(tr->position().x, 0.0f) << "the end of the current (backward) loop";
  EXPECT_EQ(Names().back(), "t kill");
  EXPECT_EQ(Count("t complete"), 1);
  EXPECT_FALSE(t.IsActive());
}

// --- controls and kill semantics --------------------------------------------------------

TEST_F(Tweens, KillStopsWhereItIsAndKillCompleteJumpsToTheEnd) {
  Transform* other = GameObject::Create("other")->transform();
  Tween a = tween::MoveX(tr, 1, 1).SetEase(Ease::Linear);
  Tween b = tween::MoveX(other, 1, 1).SetEase(Ease::Linear);
  Watch(a, "a");
  Watch(b, "b");
  h.Step(30);
  a.Kill();
  // Both tweens are at 0.5 when they are killed. Passing true first moves b to its end and runs
  // its completion, then its kill callback.
  b.Kill(true);
  EXPECT_NEAR(tr->position().x, 0.5f, 1e-3f);
  EXPECT_EQ(other->position().x, 1.0f);
  EXPECT_EQ(Count("a complete"), 0) << "no completion on a plain kill";
  EXPECT_EQ(Count("a kill"), 1);
  EXPECT_EQ(Names().back(), "b kill");
  EXPECT_EQ(Count("b complete"), 1);
  EXPECT_FALSE(a.IsActive());

  // A dead handle is harmless.
  calls.clear();
  // Options and controls on a handle whose tween is gone do nothing: the new callback is not
  // recorded, and x stays where the kill left it.
  a.SetEase(Ease::OutBack).SetDelay(1).OnComplete(Mark("late"));
  a.Kill(true);
  a.Restart();
  a.Play();
  a.Complete();
  h.Step(60);
  EXPECT_TRUE(calls.empty());
  EXPECT_NEAR(tr->position().x, 0.5f, 1e-3f);
}

TEST_F(Tweens, KillByTargetByIdAndAll) {
  Transform* other = GameObject::Create("other")->transform();
  Tween a1 = tween::MoveX(tr, 1, 1).SetId("walk");
  Tween a2 = tween::Scale(tr, 2.0f, 1).OnComplete(Mark("a2 complete"));
  Tween b1 = tween::MoveX(other, 1, 1).SetId("walk");
  Tween b2 = tween::MoveY(other, 1, 1).SetId("jump");
  Tween c = tween::DelayedCall(5, Mark("late"));
  EXPECT_EQ(tween::CountByTarget(tr), 2);
  EXPECT_EQ(tween::CountByTarget(other), 2);
  // The delayed call has no target and appears in neither count above, but it does count as
  // active.
  EXPECT_EQ(tween::ActiveCount(), 5);
  h.Step(10);

  // Completing both leaves x at 1 and the scale at 2, although only 10 frames have passed.
  EXPECT_EQ(tween::Kill(tr, true), 2);
  EXPECT_EQ(tr->localScale(), Vector3(2.0f));
  EXPECT_EQ(tr->position().x, 1.0f);
  EXPECT_EQ(Count("a2 complete"), 1);
  EXPECT_EQ(tween::CountByTarget(tr), 0);
  EXPECT_TRUE(b1.IsActive());

  // Two tweens were given this id, but a1 ended with its target's kill, so one is left.
  EXPECT_EQ(tween::Kill("walk"), 1);
  EXPECT_FALSE(b1.IsActive());
  EXPECT_TRUE(b2.IsActive());
  EXPECT_EQ(tween::Kill(tr), 0);
  // What remains is b2 and the delayed call.
  EXPECT_EQ(tween::KillAll(), 2);
  EXPECT_EQ(tween::ActiveCount(), 0);
  // The call was due after 5 s, 300 frames, so 400 steps would expose it if it had survived.
  h.Step(400);
  EXPECT_EQ(Count("late"), 0);
}

TEST_F(Tweens, KillCompleteOnATweenThatHasNotStartedReadsItsStartThenEnds) {
  tr->set_position({2, 0, 0});
  Tween t = tween::MoveX(tr, 1, 1).SetRelative().SetDelay(3);
  Watch(t, "t");
  // The delay of 3 s is skipped. The start is read now, so the relative end is 2 + 1 = 3, and the
  // callbacks run inside this call in their usual order with a single update.
  t.Kill(true);
  EXPECT_EQ(tr->position().x, 3.0f);
  EXPECT_EQ(Names(), (std::vector<std::string>{"t start", "t update", "t complete", "t kill"}));
}

TEST_F(Tweens, PausePlayRestartAndComplete) {
  Tween t = tween::MoveX(tr, 1, 1).SetEase(Ease::Linear).SetDelay(0.5f);
  Watch(t, "t");
  // The first 30 frames are delay and the other 30 are half of the move.
  h.Step(60);
  float x = tr->position().x;
  EXPECT_NEAR(x, 0.5f, 1e-3f);

  EXPECT_EQ(tween::Pause(tr), 1);
  EXPECT_FALSE(t.IsPlaying());
  EXPECT_TRUE(t.IsActive());
  // Paused frames do not count towards the tween's time, so the 15 steps after Play continue from
  // 0.5 to 0.75.
  h.Step(30);
  EXPECT_EQ(tr->position().x, x);
  EXPECT_EQ(tween::Play(tr), 1);
  h.Step(15);
  EXPECT_NEAR(tr->position().x, 0.75f, 1e-3f);

  // Restart: back to the start at once, then the delay again, then OnStart again.
  t.Restart();
  EXPECT_EQ(tr->position().x, 0.0f);
  // The last frame before the repeated delay ends: x is still at the start, and OnStart has run
  // only for the first pass.
  h.Step(29);
  EXPECT_EQ(tr->position().x, 0.0f);
  EXPECT_EQ(Count("t start"), 1);
  h.Step(1);
  EXPECT_EQ(Count("t start"), 2);
  h.Step(30);
  EXPECT_NEAR(tr->position().x, 0.5f, 1e-3f);

  // This is the first completion, since the earlier run was restarted before it reached its end.
  t.Complete();
  EXPECT_EQ(tr->position().x, 1.0f);
  EXPECT_EQ(Count("t complete"), 1);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(Tweens, AKeptTweenCanBeRestartedAfterItCompletes) {
  // Without auto kill, reaching the end leaves the tween active but not playing, so its handle can
  // still restart it.
  Tween t = tween::MoveX(tr, 1, 0.5f).SetAutoKill(false).OnComplete(Mark("done"));
  h.Step(30);
  EXPECT_EQ(Count("done"), 1);
  EXPECT_TRUE(t.IsActive());
  EXPECT_FALSE(t.IsPlaying());
  t.Restart();
  EXPECT_EQ(tr->position().x, 0.0f) << "restarts from the start it read first";
  h.Step(30);
  EXPECT_EQ(Count("done"), 2);
  EXPECT_EQ(tr->position().x, 1.0f);
  // A kept tween does not go away by itself at its end; it takes an explicit kill.
  t.Kill();
  EXPECT_FALSE(t.IsActive());
}

TEST_F(Tweens, TheNewestTweenOnAPropertyGoverns) {
  // Both write x in the same frame, and the one created later writes last. The opposite ends make
  // the winner visible in the sign of x.
  Tween older = tween::MoveX(tr, 10, 1).SetEase(Ease::Linear);
  Tween newer = tween::MoveX(tr, -10, 1).SetEase(Ease::Linear);
  for (int i = 0; i < 59; ++i) {
    h.Step();
    ASSERT_LE(tr->position().x, 0.0f) << "frame " << i + 1;
  }
  EXPECT_TRUE(older.IsActive()) << "the older one still runs, it is just overwritten";
  // Restarting the older one does not move it after the newer one.
  older.Restart();
  h.Step();
  EXPECT_EQ(tr->position().x, -10.0f);
}

TEST_F(Tweens, ADestroyedTargetKillsItsTweensSilently) {
  GameObject* doomed = GameObject::Create("doomed");
  auto* v = doomed->AddComponent<Values>();
  Tween move = tween::Move(doomed->transform(), {1, 1, 1}, 1);
  // The getter and setter hold a raw pointer: they must never run after the object dies.
  Tween value = tween::To<float>(v, [v] { return v->f; }, [v](float x) { v->f = x; }, 1.0f, 1);
  Tween paused = tween::Scale(doomed->transform(), 2.0f, 1);
  // A paused tween gets no updates, so this one checks that its removal does not depend on being
  // updated.
  paused.Pause();
  Watch(move, "move");
  Watch(value, "value");
  h.Step(10);
  Destroy(doomed);
  // Two and not three: the float tween has the component as its target, not the transform.
  EXPECT_EQ(tween::CountByTarget(doomed->transform()), 2) << "alive until the frame's end";
  h.Step();  // tweens run before the frame's destroys
  // The step above still ran the tweens before the object was destroyed, so their last updates are
  // dropped from the record. Anything recorded from here on comes after the target's death.
  calls.clear();
  h.Step(60);
  EXPECT_TRUE(calls.empty()) << "no completion, no kill callback";
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(value.IsActive());
  EXPECT_FALSE(paused.IsActive()) << "paused tweens die with their target too";
  EXPECT_EQ(tween::ActiveCount(), 0);
}

TEST_F(Tweens, AnInactiveTargetKeepsItsTweens) {
  // Deactivated before the tween is made, and still it runs its full 60 frames.
  go->SetActive(false);
  Tween t = tween::MoveX(tr, 1, 1);
  h.Step(60);
  EXPECT_EQ(tr->position().x, 1.0f);
}

TEST_F(Tweens, UnscaledTweensRunUnderTimeScaleZero) {
  Transform* scaled = GameObject::Create("scaled")->transform();
  // Set before the tweens get their first update, so the scaled ones make no progress at all in
  // the next 60 steps.
  Time::set_timeScale(0.0f);
  tween::MoveX(tr, 1, 1).SetUpdate(true);
  tween::MoveX(scaled, 1, 1);
  // The last argument makes the call count unscaled time, so it fires at frame 30 while the one
  // below waits.
  tween::DelayedCall(0.5f, Mark("real"), true);
  tween::DelayedCall(0.5f, Mark("game"));
  h.Step(60);
  EXPECT_EQ(tr->position().x, 1.0f);
  EXPECT_EQ(scaled->position().x, 0.0f);
  EXPECT_EQ(FrameOf("real"), 30);
  EXPECT_EQ(Count("game"), 0);
  Time::set_timeScale(1.0f);
  // With the scale back at 1, the other call needs its full 0.5 s from here: none of it had
  // elapsed while time stood still.
  h.Step(30);
  EXPECT_EQ(Count("game"), 1);
}

TEST_F(Tweens, ThrowingCallbacksAreLoggedAndAThrowingSetterEndsItsTween) {
  auto* v = go->AddComponent<Values>();
  Transform* other = GameObject::Create("other")->transform();
  // The kill callback is recorded to show that the steps after the throwing completion are still
  // carried out.
  tween::MoveX(tr, 1, 0.5f).OnComplete([] { throw std::runtime_error("complete blew up"); }).OnKill(Mark("killed"));
  int sets = 0;
  // The setter throws on its first call. The tween is ended there, so sets stays at 1 and one log
  // line is written rather than one per frame.
  Tween bad = tween::To<float>(v, [] { return 0.0f; },
                               [&sets](float) {
                                 ++sets;
                                 throw std::runtime_error("setter blew up");
                               },
                               1.0f, 1);
  // Created after the throwing tween, it must still reach its end, which shows that the exception
  // did not cut the tween pass short.
  tween::MoveX(other, 1, 1);
  h.Step(60);
  EXPECT_TRUE(h.LogContains("complete blew up"));
  EXPECT_EQ(Count("killed"), 1) << "the tween still ends normally after its callback threw";
  EXPECT_EQ(h.LogCount("setter blew up"), 1);
  EXPECT_EQ(sets, 1);
  EXPECT_FALSE(bad.IsActive());
  EXPECT_EQ(other->position().x, 1.0f) << "the frame went on";
}

TEST_F(Tweens, CallbacksMayMakeAndKillTweens) {
  Tween second;
  // The callback runs in frame 30 and makes a tween of zero duration. That one waits for the next
  // frame, then starts and ends in it.
  Tween first = tween::MoveX(tr, 1, 0.5f).OnComplete([&] {
    second = tween::MoveY(tr, 1, 0).OnStart(Mark("second start"));
  });
  Tween self;
  // The handle is declared first because the callback captures it by reference and kills its own
  // tween during the first update, so just one update is recorded.
  self = tween::MoveZ(tr, 1, 1).OnUpdate([&] {
    calls.push_back({"self update", StepIndex()});
    self.Kill();
  });
  h.Step(40);
  EXPECT_EQ(FrameOf("second start"), 31) << "made in frame 30, first moved in frame 31";
  EXPECT_EQ(tr->position().y, 1.0f);
  EXPECT_EQ(Count("self update"), 1);
  EXPECT_FALSE(self.IsActive());
}

TEST_F(Tweens, AMissingTransformGivesAnEmptyHandle) {
  // The chained options are called on an empty handle, which takes them without effect, so the
  // completion is not recorded even after 70 steps.
  Tween t = tween::Move(nullptr, {1, 1, 1}, 1).SetEase(Ease::Linear).OnComplete(Mark("never"));
  EXPECT_FALSE(t.IsActive());
  EXPECT_TRUE(h.LogContains("no transform"));
  Tween empty;
  // A default handle behaves like one whose creation was refused: controls do nothing, and it
  // reports that it is not playing.
  empty.Kill(true);
  empty.Restart();
  EXPECT_FALSE(empty.IsPlaying());
  h.Step(70);
  EXPECT_TRUE(calls.empty());
}
