/*
 * Checks the small helpers that game code calls on behaviours, lists, object trees, colliders and
 * animators. Some exist in two versions under different namespaces, and X stands for one of them.
 * Each test makes its own harness, which supplies the scene, the log and the clock; delayed calls
 * and animator changes take effect as frames are stepped, so the tests look both before and after
 * a step.
 */
#include <gtest/gtest.h>

#include <map>

#include "common/extensions/BehaviourExtensions.h"
#include "common/extensions/CollectionsExtension.h"
#include "common/extensions/CustomExtensions.h"
#include "common/extensions/TransformExtension.h"
#include "common/CollectionsExtension.h"
#include "common/CustomExtensions.h"
#include "common/TransformExtension.h"
#include "engine/anim/anim.h"
#include "engine/physics2d/physics2d.h"
#include "engine/testing/harness.h"

using namespace engine;
namespace X = game::Library::Extensions;

namespace {
// Empty on purpose: a test needs some behaviour to run delayed calls on, and one that can be added
// or found by type.
struct Host : Behaviour {};
struct Mark : Behaviour {};
}  // namespace

TEST(BehaviourExtensions, InvokeRunsLaterAndDiesWithTheObject) {
  test::Harness h;
  auto* host = GameObject::Create("h")->AddComponent<Host>();
  int calls = 0;
  // Even a delay of 0 waits for a frame, so a caller can finish its own work before the action
  // runs.
  X::BehaviourExtensions::Invoke(host, [&] { ++calls; }, 0);
  EXPECT_EQ(calls, 0) << "never inside Invoke";
  h.Step();
  EXPECT_EQ(calls, 1);

  X::BehaviourExtensions::Invoke(host, [&] { ++calls; }, 0.5f);
  // Stops 0.2 s into the 0.5 s delay. Switching the object off cancels the pending call, and
  // switching it on again does not bring it back, even after another full second.
  h.Advance(0.2);
  host->gameObject()->SetActive(false);
  host->gameObject()->SetActive(true);
  h.Advance(1.0);
  EXPECT_EQ(calls, 1) << "deactivated before the delay ended: never called";

  X::BehaviourExtensions::Invoke(host, nullptr, 0);  // no action: nothing happens
  bool flag = true;
  // The predicate holds from the start, but the action still waits for a frame: calls stays at 1
  // until the step.
  auto c = X::BehaviourExtensions::WaitUntilAndInvoke(host, [&] { return flag; }, [&] { ++calls; });
  EXPECT_TRUE(c);
  EXPECT_EQ(calls, 1);
  // Three frames rather than one, to show that the action does not repeat while the predicate
  // stays true.
  h.Step(3);
  EXPECT_EQ(calls, 2) << "an already true predicate calls once, at the first test";
}

TEST(CollectionHelpers, RandomPicksAndShuffle) {
  test::Harness h;
  std::vector<int> v{1, 2, 3};
  std::map<int, int> seen;
  // Each value is expected about 100 times in 300 draws, so a fair pick practically cannot miss
  // one.
  for (int i = 0; i < 300; ++i) ++seen[X::CollectionsExtension::GetRandomElement(v)];
  EXPECT_EQ(seen.size(), 3u);
  std::vector<int> empty;
  // An empty list gives the element type's default, 0 for int, and logs a line. The two versions
  // of the helper log one each, which makes the count of 2 below.
  EXPECT_EQ(X::CollectionsExtension::GetRandomElement(empty), 0);
  EXPECT_EQ(game::Orbly::GameUtils::CollectionsExtension::GetRandomElement(empty), 0);
  EXPECT_EQ(h.LogCount("empty"), 2);

  int swapped = 0;
  for (int i = 0; i < 1000; ++i) {
    std::vector<int> two{1, 2};
    game::CustomExtensions::Shuffle(two);
    // A fair shuffle swaps a pair half the time, about 500 in 1000, with a standard deviation near
    // 16. The tolerance of 80 is some five of those, so chance alone hardly ever fails the check.
    swapped += two[0] == 2;
  }
  EXPECT_NEAR(swapped, 500, 80);
  std::vector<int> one{7};
  game::CustomExtensions::Shuffle(one);
  EXPECT_EQ(one[0], 7);
}

TEST(ObjectHelpers, ChildrenComponentsAndExceptions) {
  test::Harness h;
  auto* p = GameObject::Create("p");
  // The tree is p with children c and off, and g under c. The inactive off carries no Mark.
  auto* c = GameObject::Create("c", p->transform());
  auto* g = GameObject::Create("g", c->transform());
  auto* off = GameObject::Create("off", p->transform());
  off->SetActive(false);
  for (auto* o : {p, c, g}) o->AddComponent<Mark>();
  // Direct children only, inactive ones included, so off is listed and g is not. The next helper,
  // called with false, leaves off out.
  EXPECT_EQ(X::CustomExtensions::GetChildObjects(p), (std::vector<GameObject*>{c, off}));
  EXPECT_EQ(game::Orbly::GameUtils::TransformExtension::GetChildren(p->transform(), false).size(), 1u);
  std::vector<Mark*> found;
  EXPECT_TRUE(X::TransformExtension::GetAllComponentsInDeepChildren(p->transform(), found, true));
  EXPECT_EQ(found.size(), 3u);
  // With false the starting object is not counted, leaving c and g. The same vector is passed
  // again and holds 2, not 5, so the helper empties it before filling it.
  EXPECT_TRUE(X::TransformExtension::GetAllComponentsInDeepChildren(p->transform(), found, false));
  EXPECT_EQ(found.size(), 2u);

  int inits = 0;
  // The callback runs when the component is added and not when it is merely found, so the second
  // call returns the same pointer and inits stays 1.
  auto* m = X::CustomExtensions::GetOrAddComponent<Host>(p, [&](Host*) { ++inits; });
  EXPECT_EQ(X::CustomExtensions::GetOrAddComponent<Host>(p, [&](Host*) { ++inits; }), m);
  EXPECT_EQ(inits, 1);

  try {
    X::CustomExtensions::ThrowException(g, "Undefined Food Type");
    // Reached when nothing was thrown; without it the test would pass in silence.
    FAIL();
  } catch (const std::runtime_error& e) {
    // The message joins the text, the object's path from the root, the source file's name without
    // extension and the calling function. TestBody is the method googletest puts a test's code in,
    // and renaming this file would change the expected text.
    EXPECT_EQ(std::string(e.what()), "Undefined Food Type at p/c/g => helpers_test => TestBody");
  }
  EXPECT_EQ(X::CustomExtensions::MemberName("void game::Pie::Bake(int) const"), "Bake");
}

#include "common/extensions/AnimatorExtensions.h"
#include "common/extensions/Collider2DExtension.h"

TEST(ColliderHelpers, CopyFromByExactKindAndOverlapIgnoringDepth) {
  test::Harness h;
  auto* a = GameObject::Create("a");
  auto* src = a->AddComponent<CircleCollider2D>();
  src->set_radius(2.5f);
  src->set_offset({1, 2});
  auto* b = GameObject::Create("b");
  auto* dst = b->AddComponent<CircleCollider2D>();
  X::Collider2DExtension::CopyFrom(dst, src);
  EXPECT_FLOAT_EQ(dst->radius(), 2.5f);
  EXPECT_EQ(dst->offset(), Vector2(1, 2));

  auto* boxA = GameObject::Create("boxA");
  boxA->AddComponent<BoxCollider2D>()->set_size({2, 2});
  auto* boxB = GameObject::Create("boxB");
  // Box A spans x from -1 to 1 and box B from 1 to 3, so they share the edge at 1, which counts as
  // overlap. At 2.1 box B starts at 1.1 and the gap of 0.1 ends it.
  boxB->transform()->set_position({2, 0, 50});  // touching edge, far away in depth
  boxB->AddComponent<BoxCollider2D>()->set_size({2, 2});
  EXPECT_TRUE(X::Collider2DExtension::IsOverlapping(boxA->GetComponent<BoxCollider2D>(), boxB->GetComponent<BoxCollider2D>()));
  boxB->transform()->set_position({2.1f, 0, 0});
  EXPECT_FALSE(X::Collider2DExtension::IsOverlapping(boxA->GetComponent<BoxCollider2D>(), boxB->GetComponent<BoxCollider2D>()));

  // An off collider has empty bounds at the origin, which lies inside box A: still no overlap.
  boxB->transform()->set_position({0, 0, 0});
  boxB->GetComponent<BoxCollider2D>()->set_enabled(false);
  // Asked both ways round, since the disabled collider may be either argument.
  EXPECT_FALSE(X::Collider2DExtension::IsOverlapping(boxA->GetComponent<BoxCollider2D>(), boxB->GetComponent<BoxCollider2D>()));
  EXPECT_FALSE(X::Collider2DExtension::IsOverlapping(boxB->GetComponent<BoxCollider2D>(), boxA->GetComponent<BoxCollider2D>()));
}

TEST(AnimatorHelpers, IsPlayingComparesTheCurrentState) {
  test::Harness h;
  auto controller = std::make_shared<AnimatorController>();
  auto idle = std::make_shared<AnimationClip>();
  controller->AddState("Idle", idle);
  // Both states share one clip, because the helper compares the state and not what it plays. Idle
  // was added first and is current after the first step.
  controller->AddState("Eating", idle);
  auto* anim = GameObject::Create("a")->AddComponent<Animator>();
  anim->set_runtimeAnimatorController(controller);
  h.Step();
  EXPECT_TRUE(X::AnimatorExtensions::IsPlaying(anim, "Idle", 0));
  anim->Play("Eating");
  EXPECT_FALSE(X::AnimatorExtensions::IsPlaying(anim, "Eating", 0)) << "not current before the animator updates";
  h.Step();
  EXPECT_TRUE(X::AnimatorExtensions::IsPlaying(anim, "Eating", 0));
}
