// The brain following the live virtual camera, and extensions between the stages.
#include "engine/kits/camerarig/camerarig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/testing/harness.h"

using namespace engine;
using namespace engine::camerarig;

namespace {

// Notes the stages it saw and pushes the position after the body stage.
class Recorder : public CameraRigExtension {
 public:
  // Grows in call order and across frames, so clear it before checking a later frame.
  std::vector<Stage> stages;
  Vector3 push{0.0f};
  void PostPipelineStageCallback(VirtualCamera&, Stage stage, CameraState& state, float) override {
    stages.push_back(stage);
    // Changing the position right after Body means that the stages that follow, Aim among them,
    // work from the moved camera.
    if (stage == Stage::Body) state.rawPosition += push;
  }
};

class Rig : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* cam = GameObject::Create("Main Camera");
    brain = cam->AddComponent<CameraBrain>();
    target = GameObject::Create("Player")->transform();
    // Away from the origin, so a camera that follows the target cannot be confused with one that
    // merely sits at its offset.
    target->set_position({3, 1, 0});
  }
  VirtualCamera* Vcam(const char* name, int priority) {
    auto* v = GameObject::Create(name)->AddComponent<VirtualCamera>();
    v->priority = priority;
    return v;
  }
  test::Harness h;
  CameraBrain* brain = nullptr;
  Transform* target = nullptr;
};

TEST_F(Rig, TheBrainTakesTheHighestPriorityAndOfEqualsTheLastEnabled) {
  // With cuts, a switch is complete within one step and the position can be compared exactly; a
  // blend would leave it between two cameras.
  brain->SetDefaultBlend(BlendDefinition::Style::Cut, 0);
  auto* low = Vcam("Low", 5);
  low->transform()->set_position({1, 1, -10});
  auto* high = Vcam("High", 20);
  high->follow = target;
  high->followOffset = {0, 2, -10};
  h.Step();
  EXPECT_EQ(brain->ActiveVirtualCamera(), high);
  // Target plus offset: (3, 1, 0) + (0, 2, -10) = (3, 3, -10).
  EXPECT_EQ(brain->transform()->position(), Vector3(3, 3, -10));
  target->set_position({5, 1, 0});
  h.Step();
  EXPECT_EQ(brain->transform()->position(), Vector3(5, 3, -10)) << "follows every frame";
  high->set_enabled(false);
  h.Step();
  EXPECT_EQ(brain->ActiveVirtualCamera(), low);
  EXPECT_EQ(brain->transform()->position(), Vector3(1, 1, -10));
  // Ties with Low at priority 5 and wins because it was enabled later.
  auto* other = Vcam("Other", 5);
  other->transform()->set_position({-2, 0, -10});
  h.Step();
  EXPECT_EQ(brain->ActiveVirtualCamera(), other);
  DestroyImmediate(other->gameObject());
  DestroyImmediate(low->gameObject());
  h.Step();
  EXPECT_EQ(brain->ActiveVirtualCamera(), nullptr);
  EXPECT_EQ(brain->transform()->position(), Vector3(-2, 0, -10)) << "left where it was";
}

TEST_F(Rig, ExtensionsRunAfterEveryStageAndTheBodyChangeReachesTheCamera) {
  auto* v = Vcam("Follow", 10);
  v->follow = target;
  v->lookAt = target;
  auto* rec = v->gameObject()->AddComponent<Recorder>();
  rec->push = {0, 0, -5};
  h.Step();
  EXPECT_EQ(rec->stages, (std::vector<Stage>{Stage::Body, Stage::Aim, Stage::Noise, Stage::Finalize}));
  // The follow offset in use puts the camera at z = -10, as the last check confirms, and the push
  // adds another -5.
  EXPECT_EQ(brain->transform()->position(), Vector3(3, 1, -15));
  // The aim saw the moved body: the camera looks along +z at the target.
  Vector3 fwd = brain->transform()->forward();
  EXPECT_NEAR(fwd.z, 1, 1e-4f);
  rec->set_enabled(false);
  rec->stages.clear();
  h.Step();
  EXPECT_TRUE(rec->stages.empty()) << "a disabled extension is left out";
  // The push is gone as soon as the extension is off, so it changed that frame's state and did not
  // pile up in the camera's stored position.
  EXPECT_EQ(brain->transform()->position(), Vector3(3, 1, -10));
}

// A quarter-second frame keeps the blend and damping figures exact.
class Blends : public ::testing::Test {
 protected:
  void SetUp() override {
    brain = GameObject::Create("Main Camera")->AddComponent<CameraBrain>();
    // A starts live at x = 0 and B waits at x = 10 with the same y and z, so during a blend from A
    // to B, X() is ten times B's weight.
    a = Vcam("A", 10, {0, 0, -10});
    b = Vcam("B", 5, {10, 0, -10});
  }
  VirtualCamera* Vcam(const char* name, int priority, Vector3 at) {
    auto* v = GameObject::Create(name)->AddComponent<VirtualCamera>();
    v->priority = priority;
    v->transform()->set_position(at);
    return v;
  }
  float X() const { return brain->transform()->position().x; }
  test::Harness h{test::HarnessOptions{.frameSeconds = 0.25}};
  CameraBrain* brain = nullptr;
  VirtualCamera* a = nullptr;
  VirtualCamera* b = nullptr;
};

TEST(BlendCurve, EachStyleWeighsTheIncomingCameraByItsCurve) {
  using S = BlendDefinition::Style;
  struct Case {
    S style;
    float t, weight;
  } cases[] = {{S::Linear, 0.25f, 0.25f},   {S::Linear, 1, 1},         {S::EaseIn, 0.5f, 0.25f},
               {S::EaseOut, 0.5f, 0.75f},   {S::EaseInOut, 0.25f, 0.15625f}, {S::EaseInOut, 0.5f, 0.5f},
               {S::EaseInOut, 2.0f, 1},     {S::EaseInOut, -1, 0},     {S::Cut, 0, 1}};
  // The argument is a fraction of the blend and not seconds: with a time of 2, Linear at 0.25
  // still weighs 0.25. EaseInOut at 0.25 gives 3(0.0625) - 2(0.015625) = 0.15625. Fractions
  // outside 0 to 1 are clamped, so 2 weighs 1 and -1 weighs 0.
  for (const auto& c : cases) EXPECT_FLOAT_EQ((BlendDefinition{c.style, 2}.Weight(c.t)), c.weight) << int(c.style) << " at " << c.t;
  EXPECT_TRUE((BlendDefinition{S::Linear, 0}.isCut())) << "no time is a cut";
}

TEST_F(Blends, ASwitchBlendsFromWhereTheCameraIsAndASecondSwitchStartsFromMidWay) {
  brain->SetDefaultBlend(BlendDefinition::Style::Linear, 1);
  h.Step();
  EXPECT_EQ(X(), 0) << "the first camera is taken at once";
  EXPECT_FALSE(brain->IsBlending());
  b->priority = 20;
  h.Step();
  EXPECT_EQ(brain->ActiveVirtualCamera(), b);
  EXPECT_TRUE(brain->IsBlending());
  // The frame that makes the switch already counts towards the blend: 0.25 of one second, so 10 *
  // 0.25.
  EXPECT_FLOAT_EQ(X(), 2.5f);
  EXPECT_FLOAT_EQ(brain->BlendWeight(), 0.25f);
  h.Step();
  EXPECT_FLOAT_EQ(X(), 5);
  a->priority = 30;
  h.Step();
  // The new blend starts from x = 5, so a quarter of the way to 0 is 5 * 0.75 = 3.75. Starting
  // from B would give 7.5.
  EXPECT_FLOAT_EQ(X(), 3.75f) << "back towards A from the middle, not from B";
  // Three more quarters complete the second that the blend back takes.
  h.Step(3);
  EXPECT_FLOAT_EQ(X(), 0);
  EXPECT_FALSE(brain->IsBlending());
}

TEST_F(Blends, TheOutgoingCameraKeepsMovingDuringTheBlendWhileItStaysEnabled) {
  brain->SetDefaultBlend(BlendDefinition::Style::Linear, 1);
  auto* hole = GameObject::Create("Hole")->transform();
  a->follow = hole;
  a->followOffset = {0, 0, -10};
  h.Step();
  b->priority = 20;
  hole->set_position({-8, 0, 0});
  h.Step();
  // A has moved to -8 in this same frame: -8 + 18 * 0.25 = -3.5.
  EXPECT_FLOAT_EQ(X(), -8 + (10 - -8) * 0.25f) << "from A where it is now";
  hole->set_position({-4, 0, 0});
  h.Step();
  EXPECT_FLOAT_EQ(X(), -4 + (10 - -4) * 0.5f);
  // Disabled before the hole moves, so A's end of the blend stays at -4 and the last quarter step
  // gives -4 + 14 * 0.75 = 6.5.
  a->set_enabled(false);
  hole->set_position({-20, 0, 0});
  h.Step();
  EXPECT_FLOAT_EQ(X(), -4 + (10 - -4) * 0.75f) << "a disabled camera stays where it was last";
}

TEST_F(Blends, ACustomBlendForThePairWinsOverTheDefault) {
  brain->SetDefaultBlend(BlendDefinition::Style::EaseInOut, 1);
  // The entry has a direction: it covers A to B, while the way back falls to the default blend.
  brain->customBlends.push_back({"A", "B", {BlendDefinition::Style::Cut, 0}});
  h.Step();
  b->priority = 20;
  h.Step();
  EXPECT_EQ(X(), 10) << "A to B cuts";
  b->priority = 0;
  h.Step();
  EXPECT_FLOAT_EQ(X(), 10 - 10 * 0.15625f) << "B to A eases in and out";
}

TEST_F(Blends, ATimelineShotTakesOverForItsFrameAndTheBrainBlendsBackAfter) {
  brain->SetDefaultBlend(BlendDefinition::Style::Linear, 1);
  h.Step();
  // The weight belongs to the second camera, so x = 10 * 0.25. B becomes the active camera
  // although its priority is still below A's.
  brain->SetOverride(a, b, 0.25f);
  h.Step();
  EXPECT_FLOAT_EQ(X(), 2.5f);
  EXPECT_EQ(brain->ActiveVirtualCamera(), b);
  brain->SetOverride(nullptr, b, 0);
  h.Step();
  EXPECT_FLOAT_EQ(X(), 10) << "one shot alone is shown whole";
  // No override is set before this step, so priority decides again and a one-second blend leaves
  // the shot's position: 10 * 0.75 = 7.5.
  h.Step();
  EXPECT_EQ(brain->ActiveVirtualCamera(), a) << "the override lasts one frame";
  EXPECT_FLOAT_EQ(X(), 7.5f) << "and the live camera blends in from the shot";
}

TEST_F(Blends, FramingOffsetsTheTrackedPointAndDampsEachAxisOnItsOwn) {
  auto* target = GameObject::Create("Hole")->transform();
  a->follow = target;
  a->lookAt = target;
  a->followOffset = {0, 0, -10};
  auto* framing = a->gameObject()->AddComponent<Framing>();
  framing->trackedObjectOffset = {0, 2, 0};
  framing->damping = {1, 0, 0};
  h.Step();
  // Already on the offset point in the first frame, in spite of the damping on x.
  EXPECT_EQ(brain->transform()->position(), Vector3(0, 2, -10));
  EXPECT_NEAR(brain->transform()->forward().z, 1, 1e-5f) << "looks at the offset point, level";
  target->set_position({10, 4, 0});
  h.Step();
  Vector3 p = brain->transform()->position();
  // A damping of 1 leaves e^-4.6, about 1%, of the distance after one second. A quarter second
  // covers 1 - e^-1.15, so x is about 6.83.
  EXPECT_NEAR(p.x, 10 * (1 - std::exp(-4.6f * 0.25f)), 1e-4f) << "x is damped over a second";
  // Target height 4 plus the tracked offset of 2, reached in a single frame.
  EXPECT_FLOAT_EQ(p.y, 6) << "y has no damping";
  h.Step(40);
  EXPECT_NEAR(brain->transform()->position().x, 10, 1e-3f);
  // Enabled afresh, a camera lands on its target without trailing from where it was.
  a->set_enabled(false);
  target->set_position({-20, 4, 0});
  a->set_enabled(true);
  // With a cut, no blend can hold the camera back, so any trailing in x would have to come from
  // the damping.
  brain->SetDefaultBlend(BlendDefinition::Style::Cut, 0);
  h.Step();
  EXPECT_FLOAT_EQ(brain->transform()->position().x, -20);
}

TEST_F(Blends, NoiseShakesByItsAmplitudeAndZeroAmplitudeIsStill) {
  auto* noise = a->gameObject()->AddComponent<Noise>();
  noise->amplitudeGain = 0;
  h.Step(3);
  EXPECT_EQ(brain->transform()->position(), Vector3(0, 0, -10));
  EXPECT_EQ(brain->transform()->rotation(), Quat::identity());
  noise->amplitudeGain = 1;
  float biggest = 0;
  // The offset varies with time and may be close to zero in a single frame, so the largest over
  // three seconds is taken.
  for (int i = 0; i < 12; ++i) {
    h.Step();
    biggest = std::max(biggest, glm::length(brain->transform()->position() - Vector3(0, 0, -10)));
    EXPECT_EQ(a->state().rawPosition, Vector3(0, 0, -10)) << "the raw pose is left alone";
  }
  EXPECT_GT(biggest, 0.05f) << "it shakes";
  EXPECT_LT(biggest, 0.75f) << "within the profile's amplitudes";
  Vector3 p1, p2;
  Quaternion r;
  // Both samples use time 0.3, so the gain is the only difference between them. The rotation is
  // written to `r` but not compared.
  noise->Sample(0.3f, p1, r);
  noise->amplitudeGain = 2;
  noise->Sample(0.3f, p2, r);
  EXPECT_NEAR(glm::length(p2 - 2.0f * p1), 0, 1e-5f) << "twice the gain, twice the offset";
  noise->amplitudeGain = 0;
  h.Step();
  EXPECT_EQ(brain->transform()->position(), Vector3(0, 0, -10)) << "stops at once";
}

}  // namespace
