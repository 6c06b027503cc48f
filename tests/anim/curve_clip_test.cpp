/*
 * Covers the data under the animator: curve evaluation, clip length, time wrapping, and the
 * binding of clip tracks to object properties, plus the older component that plays clips by name.
 * The binding tests register a small component's fields once, then run a clip through a one-state
 * controller and read the fields back after some frames. A track is addressed by component type,
 * path from the animated object and property name; one that cannot be resolved is skipped while
 * the others are still written.
 */
#include "fixture.h"

using namespace animtest;

struct CurveCase {
  const char* name;
  AnimationCurve curve;
  std::vector<std::pair<float, float>> samples;  // time, value
};

TEST(Curves, EvaluateBetweenAndBeyondTheKeys) {
  const std::vector<CurveCase> cases = {
      {"linear", AnimationCurve::Linear(1, 2, 3, 6), {{0, 2}, {1, 2}, {1.5f, 3}, {2, 4}, {3, 6}, {9, 6}}},
      {"piecewise", AnimationCurve::Piecewise({{0, 1}, {0.5f, 1.2f}, {1, 1}}), {{0.25f, 1.1f}, {0.75f, 1.1f}, {1, 1}}},
      {"steps", AnimationCurve::Steps({{0, 1}, {0.5f, 0}, {1, 1}}),
       {{0, 1}, {0.49f, 1}, {0.5f, 0}, {0.99f, 0}, {1, 1}, {2, 1}}},
      {"constant", AnimationCurve::Constant(0, 2, 5), {{-1, 5}, {1, 5}, {3, 5}}},
      // Flat tangents: slow at both ends, the middle value halfway.
      {"ease", AnimationCurve::EaseInOut(0, 0, 1, 1), {{0.5f, 0.5f}, {0.25f, 0.15625f}, {0.75f, 0.84375f}}},
      {"empty", AnimationCurve(), {{0, 0}, {1, 0}}},
      {"single", AnimationCurve({Keyframe(2, 7)}), {{0, 7}, {5, 7}}},
  };
  for (auto& c : cases)
    for (auto [t, v] : c.samples) EXPECT_NEAR(c.curve.Evaluate(t), v, 1e-5f) << c.name << " at " << t;
}

TEST(Curves, AddKeyKeepsOrderAndReplacesEqualTimes) {
  AnimationCurve c;
  c.AddKey(1, 10);
  c.AddKey(0, 0);
  // Returns the key's index in time order. Time 1 already has a key, so its value is replaced and
  // the count stays at 2.
  EXPECT_EQ(c.AddKey(1, 20), 1);
  ASSERT_EQ(c.length(), 2);
  EXPECT_EQ(c.keys()[1].value, 20);
  EXPECT_EQ(c.duration(), 1);
}

TEST(Clips, LengthComesFromTheKeysOrTheLengthSet) {
  AnimationClip c("c");
  EXPECT_EQ(c.length(), 0);
  c.set_length(0.5f);
  EXPECT_EQ(c.length(), 0.5f);
  c.SetCurve<Transform>("", "localScale.y", AnimationCurve::Linear(0, 1, 2, 3));
  // Once there are keys, the last key's time of 2 counts and not the 0.5 set before.
  EXPECT_EQ(c.length(), 2);
  c.SetCurve<Transform>("", "localScale.y", AnimationCurve());  // no keys: removed
  EXPECT_TRUE(c.floatTracks().empty());
  // The length set earlier was kept beside the keys and applies again when the last track is gone.
  EXPECT_EQ(c.length(), 0.5f);
}

// --- bindings -----------------------------------------------------------------------------------

struct Gauge : Behaviour {
  float fill = 0;
  Color tint = Color::white();
  std::shared_ptr<Object> picture;
};

struct Picture : Object {
  explicit Picture(std::string n) { set_name(std::move(n)); }
};

class Bindings : public ::testing::Test {
 protected:
  // googletest calls this once before the first test of the suite. The registrations have to exist
  // before a clip that names these properties is bound.
  static void SetUpTestSuite() {
    AnimatableProperties::RegisterFloat<Gauge>("fill", &Gauge::fill);
    // Registers four channels as one property. The getter is needed as well as the setter: a clip
    // that animates only alpha has to write the other three back unchanged.
    AnimatableProperties::RegisterVector<Gauge, 4>(
        "tint", [](Gauge& g) { return std::array<float, 4>{g.tint.r, g.tint.g, g.tint.b, g.tint.a}; },
        [](Gauge& g, const std::array<float, 4>& v) { g.tint = {v[0], v[1], v[2], v[3]}; });
    AnimatableProperties::RegisterObject<Gauge>("picture",
                                                [](Gauge& g, const std::shared_ptr<Object>& o) { g.picture = o; });
  }
  Bindings() : h(Sixteenth()) {}
  // Puts the clip into a one-state controller on the given object. Nothing is written until the
  // test steps a frame.
  Animator* Run(std::shared_ptr<AnimationClip> c, GameObject* go) {
    auto ctrl = std::make_shared<AnimatorController>();
    ctrl->AddState("S", std::move(c));
    auto* a = go->AddComponent<Animator>();
    a->set_runtimeAnimatorController(ctrl);
    return a;
  }
  test::Harness h;
};

TEST_F(Bindings, TransformChannelsOnTheObjectAndOnDescendants) {
  auto* root = GameObject::Create("root");
  auto* arm = GameObject::Create("Arm", root->transform());
  auto* hand = GameObject::Create("Hand", arm->transform());
  // Only y is animated below; x and z have distinct values so that an overwrite would be noticed.
  hand->transform()->set_localPosition({5, 6, 7});
  auto c = std::make_shared<AnimationClip>("pose");
  c->set_length(1);
  c->SetCurve<Transform>("", "localScale.x", AnimationCurve::Linear(0, 1, 1, 3));
  c->SetCurve<Transform>("", "localScale.y", AnimationCurve::Constant(0, 1, 2));
  // Paths are relative to the object with the animator: "" is that object itself, "Arm" a child
  // and "Arm/Hand" a grandchild.
  c->SetCurve<Transform>("Arm", "localEulerAngles.z", AnimationCurve::Linear(0, 0, 1, 180));
  c->SetCurve<Transform>("Arm/Hand", "localPosition.y", AnimationCurve::Linear(0, 0, 1, 1));
  c->SetCurve<Transform>("Missing/Path", "localPosition.x", AnimationCurve::Constant(0, 1, 1));  // skipped
  auto* a = Run(c, root);
  h.Step(9);  // 0.5
  EXPECT_EQ(root->transform()->localScale(), Vector3(2, 2, 1));
  EXPECT_NEAR(arm->transform()->localEulerAngles().z, 90, 1e-3);
  // Channels the clip leaves alone keep their values.
  EXPECT_EQ(hand->transform()->localPosition(), Vector3(5, 0.5f, 7));
  (void)a;
}

TEST_F(Bindings, RotationChannelsAreNormalized) {
  auto* go = GameObject::Create("r");
  auto c = std::make_shared<AnimationClip>("rot");
  Quaternion q = Quat::Euler(0, 0, 90);
  // Doubling z and w gives a quaternion of length 2 with the same direction. Only after
  // normalizing does it equal the 90 degree rotation; x and y have no track and stay 0.
  c->SetCurve<Transform>("", "localRotation.z", AnimationCurve::Constant(0, 1, q.z * 2));
  c->SetCurve<Transform>("", "localRotation.w", AnimationCurve::Constant(0, 1, q.w * 2));
  Run(c, go);
  h.Step(1);
  EXPECT_NEAR(Quat::Angle(go->transform()->localRotation(), q), 0, 1e-3);
}

TEST_F(Bindings, ActiveFlagOfAChild) {
  auto* root = GameObject::Create("root");
  auto* lid = GameObject::Create("Lid", root->transform());
  auto c = std::make_shared<AnimationClip>("blink");
  // The flag belongs to a child, so the animator's own object stays active and can switch the
  // child on again.
  c->SetCurve<GameObject>("Lid", "active", AnimationCurve::Steps({{0, 1}, {0.5f, 0}, {1, 1}}));
  c->wrapMode = WrapMode::Loop;
  Run(c, root);
  h.Step(8);  // 0.4375
  EXPECT_TRUE(lid->activeSelf());
  h.Step(1);
  EXPECT_FALSE(lid->activeSelf());
  h.Step(8);  // wrapped to the start again
  EXPECT_TRUE(lid->activeSelf());
}

TEST_F(Bindings, RegisteredComponentPropertiesFloatsVectorsAndObjects) {
  auto* go = GameObject::Create("g");
  auto* gauge = go->AddComponent<Gauge>();
  gauge->tint = {0.1f, 0.2f, 0.3f, 1};
  auto first = std::make_shared<Picture>("first");
  auto second = std::make_shared<Picture>("second");
  auto c = std::make_shared<AnimationClip>("g");
  c->SetCurve<Gauge>("", "fill", AnimationCurve::Linear(0, 0, 1, 1));
  c->SetCurve<Gauge>("", "tint.a", AnimationCurve::Linear(0, 1, 1, 0));  // alpha only
  // The keys are given out of time order on purpose. At 0.25 the picture has to be the one keyed
  // at 0, and at 0.5 the other.
  c->SetObjectCurve<Gauge>("", "picture", {{0.5f, second}, {0, first}});
  Run(c, go);
  h.Step(5);  // 0.25
  EXPECT_FLOAT_EQ(gauge->fill, 0.25f);
  // Alpha falls from 1 to 0 over the second, so it is 0.75 here, while red, green and blue keep
  // the values set above.
  EXPECT_EQ(gauge->tint, Color(0.1f, 0.2f, 0.3f, 0.75f));
  EXPECT_EQ(gauge->picture, first);
  h.Step(4);
  EXPECT_EQ(gauge->picture, second);
}

TEST_F(Bindings, UnknownPropertiesAreReportedOnceAndSkipped) {
  auto* go = GameObject::Create("u");
  auto c = std::make_shared<AnimationClip>("u");
  c->SetCurve<Transform>("", "localPosition.q", AnimationCurve::Constant(0, 1, 1));
  c->SetCurve<Transform>("", "wobble", AnimationCurve::Constant(0, 1, 1));
  c->SetCurve<Transform>("", "localPosition", AnimationCurve::Constant(0, 1, 1));  // needs a channel
  c->SetCurve<Transform>("", "localPosition.y", AnimationCurve::Constant(0, 1, 4));
  Run(c, go);
  h.Step(3);
  EXPECT_EQ(go->transform()->localPosition(), Vector3(0, 4, 0));
  // Three frames were stepped but the message appears once, so an unknown name is not reported
  // again each frame.
  EXPECT_EQ(h.LogCount("nothing animatable named 'wobble'"), 1);
  EXPECT_EQ(h.LogCount("nothing animatable named 'localPosition.q'"), 1);
}

TEST_F(Bindings, AThrowingSetterIsLoggedAndTheRestOfThePoseIsWritten) {
  struct Fragile : Behaviour {
    float v = 0;
  };
  AnimatableProperties::RegisterFloat<Fragile>(
      "v", [](Fragile& f) { return f.v; }, [](Fragile&, float) { throw std::runtime_error("setter broke"); });
  auto* go = GameObject::Create("f");
  go->AddComponent<Fragile>();
  auto c = std::make_shared<AnimationClip>("f");
  // The track whose setter throws sits next to a valid one, which must still reach the transform.
  c->SetCurve<Fragile>("", "v", AnimationCurve::Constant(0, 1, 1));
  c->SetCurve<Transform>("", "localPosition.z", AnimationCurve::Constant(0, 1, 2));
  Run(c, go);
  h.Step(2);
  EXPECT_TRUE(h.LogContains("setter broke"));
  EXPECT_FLOAT_EQ(go->transform()->localPosition().z, 2);
}

TEST_F(Bindings, ObjectsAddedLaterAreFoundAfterRebind) {
  auto* root = GameObject::Create("root");
  auto c = std::make_shared<AnimationClip>("late");
  c->SetCurve<Transform>("Late", "localPosition.x", AnimationCurve::Constant(0, 1, 3));
  auto* a = Run(c, root);
  h.Step(1);
  auto* late = GameObject::Create("Late", root->transform());
  // The paths were resolved in the first frame, when this child did not exist, so the new object
  // stays untouched until Rebind looks again.
  h.Step(1);
  EXPECT_EQ(late->transform()->localPosition().x, 0);
  a->Rebind();
  h.Step(1);
  EXPECT_EQ(late->transform()->localPosition().x, 3);
}

TEST_F(Bindings, SampleAnimationWritesAClipPoseAtOnce) {
  auto* go = GameObject::Create("s");
  auto c = TimeClip("t", 2, false);
  // Needs no animator, controller or frame. Times past the end are clamped, so 5 gives the last
  // pose at 2.
  c->SampleAnimation(go, 1.5f);
  EXPECT_FLOAT_EQ(X(go->transform()), 1.5f);
  c->SampleAnimation(go, 5);
  EXPECT_FLOAT_EQ(X(go->transform()), 2);
}

// Takes a time in passes and returns seconds within the 2 s clip. Loop at 1.25 keeps the fraction
// 0.25, which is 0.5 s. Ping-pong runs its second pass backwards, so 1.25 means 0.75 of the clip,
// 1.5 s, and 2.25 runs forwards again to 0.5 s.
TEST(WrapTime, LoopPingPongAndClamp) {
  auto c = TimeClip("t", 2, false);
  struct Row {
    WrapMode mode;
    double t;
    float expected;
  };
  for (auto r : {Row{WrapMode::Once, 0.25, 0.5f}, Row{WrapMode::Once, 3, 2}, Row{WrapMode::ClampForever, -1, 0},
                 Row{WrapMode::Loop, 1.25, 0.5f}, Row{WrapMode::Loop, 2, 0}, Row{WrapMode::PingPong, 1.25, 1.5f},
                 Row{WrapMode::PingPong, 2.25, 0.5f}})
    EXPECT_FLOAT_EQ(WrapClipTime(*c, r.t, r.mode), r.expected) << static_cast<int>(r.mode) << " " << r.t;
}

// --- the legacy Animation component ------------------------------------------------------------

TEST(LegacyAnimation, PlaysClipsByNameAndStopsOnceClipsAtTheirEnd) {
  test::Harness h(Sixteenth());
  auto* go = GameObject::Create("legacy");
  auto* anim = go->AddComponent<Animation>();
  auto* r = go->AddComponent<EventReceiver>();
  r->Listen("End");
  auto once = TimeClip("Pop", 0.25f, false);
  AnimationEvent end;
  // Placed exactly at the end of the clip, the edge where an event could be lost when playback
  // stops or repeated while the pose is held.
  end.time = 0.25f;
  end.functionName = "End";
  once->AddEvent(end);
  anim->AddClip(once, "Pop");
  anim->AddClip(TimeClip("Spin", 0.5f, true), "Spin");
  EXPECT_FALSE(anim->isPlaying());
  EXPECT_TRUE(anim->Play("Pop"));
  EXPECT_TRUE(anim->IsPlaying("Pop"));
  // As with the animator, the first frame shows time 0, so four frames reach only 3/16.
  h.Step(4);  // 0, 1/16, 2/16, 3/16
  EXPECT_TRUE(anim->isPlaying());
  EXPECT_FLOAT_EQ(X(anim), 0.1875f);
  h.Step(1);
  EXPECT_FALSE(anim->isPlaying());
  EXPECT_FLOAT_EQ(X(anim), 0.25f);  // holds the last frame
  EXPECT_EQ(r->got.size(), 1u);
  h.Step(5);
  // Five more frames after the stop do not fire the event again.
  EXPECT_EQ(r->got.size(), 1u);

  anim->Play("Spin");
  h.Step(10);
  EXPECT_TRUE(anim->IsPlaying("Spin"));
  EXPECT_FLOAT_EQ(X(anim), 0.0625f);  // 9/16 s into a 0.5 s loop
  EXPECT_FALSE(anim->Play("Nope"));
  EXPECT_TRUE(h.LogContains("Nope could not be played"));
  anim->Stop();
  EXPECT_FALSE(anim->isPlaying());
}

TEST(LegacyAnimation, PlaysItsDefaultClipAutomatically) {
  test::Harness h(Sixteenth());
  auto* go = GameObject::Create("auto");
  // Inactive while the component is set up, so that the clip is already assigned when activation
  // starts playback. No step is needed before IsPlaying is true.
  go->SetActive(false);
  auto* anim = go->AddComponent<Animation>();
  anim->clip = TimeClip("Idle", 1, true);
  go->SetActive(true);
  EXPECT_TRUE(anim->IsPlaying("Idle"));
  h.Step(3);
  EXPECT_FLOAT_EQ(X(anim), 0.125f);
  // The default clip counts as one of the component's clips although AddClip was never called.
  EXPECT_EQ(anim->GetClipCount(), 1);
}
