/*
 * Exercises the component that turns plain fields into a tween when it wakes, and checks playing,
 * stopping, rebuilding and its events. A test goes through Build, which fills the fields before
 * the component wakes, so the tween can be inspected as soon as Build returns. From there the
 * harness steps the engine and the test reads the transforms or the recorded calls. Kinds that a
 * transform cannot serve, fading and colouring, are supplied by a resolver registered during
 * static initialisation, before a test runs.
 */
#include "engine/tween/tween_animation.h"

#include "tween_fixture.h"

using namespace tween_test;

namespace {

// Something a later module would fade (a sprite, an image): found by a resolver.
struct Tinted : Component {
  Color color = Color::red();
};

// The lambda is called on the spot so that registration happens as a side effect of initialising
// the constant.
const bool kTintedResolver = [] {
  TweenAnimation::AddResolver([](TweenAnimation& a, Component* target) -> Tween {
    auto* t = dynamic_cast<Tinted*>(target);
    // An empty handle means this resolver has nothing to offer for the component, as when the
    // target is no Tinted.
    if (!t) return {};
    // Fade animates only the alpha and uses the float end value; the other case animates the whole
    // colour. Both name t as the tween's target, so the tween ends with the component whose
    // pointer the lambdas hold.
    if (a.type == TweenAnimationType::Fade)
      return tween::ToAlpha(t, [t] { return t->color; }, [t](Color c) { t->color = c; }, a.endValueFloat, a.duration);
    return tween::To<Color>(t, [t] { return t->color; }, [t](Color c) { t->color = c; }, a.endValueColor,
                            a.duration);
  });
  return true;
}();

class Animations : public TweenFixture {
 protected:
  // As a scene builder does it: fields first, wake after.
  TweenAnimation* Build(GameObject* on, const std::function<void(TweenAnimation&)>& set) {
    // The scope lasts until Build returns, so the component wakes with the fields that set has
    // written. Without it the tween would be made from default values.
    BuildScope scope;
    auto* a = on->AddComponent<TweenAnimation>();
    set(*a);
    return a;
  }
  TweenAnimation* MoveBy(GameObject* on, std::string id, bool autoPlay, float x = 1) {
    // Capturing by reference is enough because Build calls set before it returns. The move lasts
    // 0.5 s, 30 frames, and is linear, so 15 steps give half of x.
    return Build(on, [&](TweenAnimation& a) {
      a.type = TweenAnimationType::LocalMove;
      a.endValueV3 = {x, 0, 0};
      a.duration = 0.5f;
      a.ease = Ease::Linear;
      a.autoPlay = autoPlay;
      a.id = id;
    });
  }
};

}  // namespace

TEST_F(Animations, AnAutoPlayedAnimationRunsOnceWithItsEvents) {
  auto* a = Build(go, [&](TweenAnimation& a) {
    a.type = TweenAnimationType::Move;
    a.endValueV3 = {1, 2, 0};
    a.duration = 1;
    a.delay = 0.5f;
    a.ease = ParseEase("InOutSine");
    a.onStart.AddPersistentListener(Mark("start"));
    a.onComplete.AddPersistentListener(Mark("complete"));
  });
  // Added after the component woke, this listener is still called at completion, behind the
  // persistent one.
  a->onComplete.AddListener(Mark("code listener"));
  EXPECT_TRUE(a->tween.IsActive());
  h.Step(90);
  EXPECT_EQ(tr->position(), Vector3(1, 2, 0));
  // The delay of 0.5 s ends at frame 30, and the one-second move adds 60 frames to give 90.
  EXPECT_EQ(FrameOf("start"), 30);
  EXPECT_EQ(FrameOf("complete"), 90);
  EXPECT_EQ(Names(), (std::vector<std::string>{"start", "complete", "code listener"}));
  EXPECT_TRUE(a->tween.IsActive()) << "kept so it can play again";
}

TEST_F(Animations, TheFirstPlayRunsItAndEveryLaterPlayRestartsIt) {
  auto* a = MoveBy(go, "m", false);
  a->onStart.AddListener(Mark("start"));
  a->onComplete.AddListener(Mark("complete"));
  h.Step(60);
  EXPECT_EQ(tr->position().x, 0.0f) << "held without autoPlay";
  a->Play();
  h.Step(30);
  EXPECT_EQ(tr->position().x, 1.0f);
  // Moving the object away shows that a replay uses the start it read the first time: x returns to
  // 0, not to 5.
  tr->set_localPosition({5, 0, 0});
  a->Play();  // after the end: from its first start again
  EXPECT_EQ(tr->position().x, 0.0f);
  h.Step(15);
  EXPECT_NEAR(tr->position().x, 0.5f, 1e-3f);
  a->Play();  // half-way: restarts too
  EXPECT_EQ(tr->position().x, 0.0f);
  h.Step(30);
  EXPECT_EQ(tr->position().x, 1.0f);
  // Three plays give three starts but two completions, since the second play was cut off after 15
  // frames.
  EXPECT_EQ(Count("start"), 3);
  EXPECT_EQ(Count("complete"), 2);
}

TEST_F(Animations, PlayByIdReachesTheObjectAndItsDescendants) {
  GameObject* child = GameObject::Create("child", tr);
  GameObject* grandchild = GameObject::Create("grandchild", child->transform());
  GameObject* elsewhere = GameObject::Create("elsewhere");
  auto* own = MoveBy(go, "show", false);
  auto* deep = MoveBy(grandchild, "show", false);
  auto* otherId = MoveBy(child, "hide", false);
  auto* outside = MoveBy(elsewhere, "show", false);
  // Two match: the one on the object itself and the one on the grandchild. The child's has another
  // id, and the last object lies outside the hierarchy.
  EXPECT_EQ(TweenAnimation::PlayById(go, "show"), 2);
  EXPECT_EQ(child->GetComponent<TweenAnimation>()->PlayById("nothing"), 0);
  h.Step(30);
  EXPECT_EQ(tr->localPosition().x, 1.0f);
  EXPECT_EQ(grandchild->transform()->localPosition().x, 1.0f);
  EXPECT_EQ(child->transform()->localPosition().x, 0.0f);
  EXPECT_EQ(elsewhere->transform()->localPosition().x, 0.0f);
  // The call goes through a component instead of an object but reaches the same two, and puts them
  // back at their start at once.
  EXPECT_EQ(own->RestartById("show"), 2);
  EXPECT_EQ(deep->transform()->localPosition().x, 0.0f);
  (void)otherId;
  (void)outside;
}

TEST_F(Animations, StopLeavesTheValueAndRebuildStartsFromTheCurrentOne) {
  auto* a = MoveBy(go, "m", true, 2);
  h.Step(15);
  a->Stop();
  EXPECT_FALSE(a->tween.IsActive());
  float x = tr->localPosition().x;
  // Half of the 30 frames towards 2 gives 1, and Stop leaves it there.
  EXPECT_NEAR(x, 1.0f, 1e-3f);
  h.Step(30);
  EXPECT_EQ(tr->localPosition().x, x);

  a->endValueV3 = {3, 0, 0};
  // Rebuild makes a new tween from the changed field. It reads its start afresh, so half-way lies
  // between 1 and 3, at 2.
  a->Rebuild();
  h.Step(15);
  EXPECT_NEAR(tr->localPosition().x, 2.0f, 1e-3f) << "from 1 towards the new end 3";
  h.Step(15);
  EXPECT_EQ(tr->localPosition().x, 3.0f);
}

TEST_F(Animations, OnTweenCreatedIsRaisedOnlyWhenMarked) {
  int created = 0;
  auto* quiet = Build(go, [&](TweenAnimation& a) {
    a.type = TweenAnimationType::Scale;
    a.endValueV3 = Vector3(2.0f);
    a.onTweenCreated.AddPersistentListener([&] { ++created; });
  });
  // The listener is attached but hasOnTweenCreated was not set, so making the tween at wake raised
  // nothing.
  EXPECT_EQ(created, 0);
  // Marked, with a listener that kills each new tween at once.
  quiet->hasOnTweenCreated = true;
  // The token is kept so that this listener can be removed below; otherwise it would stay attached
  // to the event.
  auto token = quiet->onTweenCreated.AddListener([quiet] { quiet->tween.Kill(); });
  quiet->Rebuild();
  EXPECT_EQ(created, 1);
  EXPECT_FALSE(quiet->tween.IsActive());
  h.Step(60);
  // The new tween was killed before its first update, so the scale is untouched.
  EXPECT_EQ(tr->localScale(), Vector3(1.0f));

  quiet->hasOnTweenCreated = false;
  quiet->onTweenCreated.RemoveListener(token);
  quiet->Rebuild();
  h.Step(60);
  EXPECT_EQ(tr->localScale(), Vector3(2.0f));
}

TEST_F(Animations, TargetsLoopsFromAndInactiveObjects) {
  GameObject* target = GameObject::Create("target");
  // With from set, the end value is where the rotation begins: it goes from 90 degrees to the
  // current identity in 30 frames, and the yoyo loop brings it back to 90 by frame 60.
  auto* a = Build(go, [&](TweenAnimation& a) {
    a.type = TweenAnimationType::LocalRotate;
    a.target = target->transform();
    a.endValueV3 = {0, 0, 90};
    a.duration = 0.5f;
    a.loops = 2;
    a.loopType = LoopType::Yoyo;
    a.from = true;
  });
  EXPECT_TRUE(Near(target->transform()->localRotation(), Quat::Euler(0, 0, 90))) << "From shows its start at wake";
  h.Step(30);
  EXPECT_TRUE(Near(target->transform()->localRotation(), Quat::identity()));
  h.Step(30);
  EXPECT_TRUE(Near(target->transform()->localRotation(), Quat::Euler(0, 0, 90)));
  EXPECT_EQ(tr->localRotation(), Quat::identity()) << "its own object is not the target";
  (void)a;

  // An inactive object wakes, and makes its tween, when first activated.
  GameObject* sleeper = GameObject::Create("sleeper");
  sleeper->SetActive(false);
  auto* late = MoveBy(sleeper, "late", true);
  EXPECT_FALSE(late->tween.IsActive());
  sleeper->SetActive(true);
  EXPECT_TRUE(late->tween.IsActive());
  h.Step(30);
  EXPECT_EQ(sleeper->transform()->localPosition().x, 1.0f);
}

TEST_F(Animations, FadeAndColourComeFromResolvers) {
  ASSERT_TRUE(kTintedResolver);
  auto* tint = go->AddComponent<Tinted>();
  // No target is set here, yet the Tinted on the same object is faded. The build after it names
  // its target explicitly.
  Build(go, [&](TweenAnimation& a) {
    a.type = TweenAnimationType::Fade;
    a.endValueFloat = 0.0f;
    a.duration = 0.5f;
  });
  GameObject* colored = GameObject::Create("coloured");
  auto* tint2 = colored->AddComponent<Tinted>();
  Build(go, [&](TweenAnimation& a) {
    a.type = TweenAnimationType::Color;
    a.target = tint2;
    a.endValueColor = Color::blue();
    a.duration = 0.5f;
  });
  GameObject* plain = GameObject::Create("plain");
  // This object has no Tinted, so no tween is made and a log line says so.
  auto* none = Build(plain, [&](TweenAnimation& a) { a.type = TweenAnimationType::Fade; });
  EXPECT_FALSE(none->tween.IsActive());
  EXPECT_TRUE(h.LogContains("nothing to fade"));
  h.Step(30);
  EXPECT_EQ(tint->color, Color(1, 0, 0, 0)) << "alpha only";
  EXPECT_EQ(tint2->color, Color::blue());
}

TEST_F(Animations, DestroyingTheComponentEndsItsTween) {
  GameObject* target = GameObject::Create("target");
  auto* a = Build(go, [&](TweenAnimation& a) {
    a.type = TweenAnimationType::Move;
    a.target = target->transform();
    a.endValueV3 = {1, 0, 0};
  });
  // A copy of the handle is taken because the component holding it is destroyed, while the target
  // it moves lives on.
  Tween t = a->tween;
  h.Step(10);
  Destroy(go);
  h.Step(2);
  EXPECT_FALSE(t.IsActive());
  float x = target->transform()->position().x;
  // 70 frames in total pass the point where an undisturbed move could still be under way
  // unnoticed, so a surviving tween would show as a changed x.
  h.Step(60);
  EXPECT_EQ(target->transform()->position().x, x);
}
