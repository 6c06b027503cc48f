// The slicing template's blade and fruit: only a cutting blade cuts, never in the frame the finger
// lands, the sliced copy turned along the cut and gone after three seconds, the trail left behind
// when the finger goes; and the spin given to a body at start.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "templates/fruit_slash/AngularVelocity2DAwakeSetter.h"
#include "templates/fruit_slash/FSBlade.h"
#include "templates/fruit_slash/FSFruit.h"
#include "engine/input/input.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/render/screen.h"
#include "engine/testing/harness.h"
#include "engine/testing/main_camera.h"

using namespace engine;
using game::MavoBase::GameTemplates::FruitSlash::FSFruit;
using game::MavoBase::GameTemplates::FruitSlash2D::AngularVelocity2DAwakeSetter;
using game::MavoBase::GameTemplates::FruitSlash2D::Scripts::FSBlade;

namespace {

// Plays the slicing template in a stepped engine: a kinematic blade, hovering trigger fruit and
// pointer events fed through InputFeed, which the blade acts on at the next h.Step(). SetUp builds
// the camera and the blade before a test body runs; MakeFruit then adds fruit as needed. Results
// are read from what the objects leave behind: the prefab lambdas record the trails and sliced
// copies they create, and a listener on the fruit raises `cuts`. Two tests call FSFruit::Slice
// directly and so need no finger at all.
class Slicing : public ::testing::Test {
 protected:
  // The blade rests at (-6, -4), well away from the fruit near the origin, so nothing overlaps
  // before a test moves it. The closing step runs one frame, so that the blade is up and running
  // before the first pointer event.
  void SetUp() override {
    Screen::SetResolution(1280, 720);
    camera = test::MainCamera();
    auto* g = GameObject::Create("Blade");
    g->transform()->set_position({-6, -4, 0});
    g->AddComponent<Rigidbody2D>()->set_bodyType(RigidbodyType2D::Kinematic);
    g->AddComponent<CircleCollider2D>()->set_radius(0.3f);
    blade = g->AddComponent<FSBlade>();
    blade->bladeTrailTemplate = Prefab("Trail", [this] {
      auto* t = GameObject::Create("Trail");
      trails.emplace_back(t);
      return t;
    });
    h.Step();
  }
  // InputFeed is reached through static calls and outlives the fixture. Several tests end with the
  // finger still down, so without the reset the next test would begin in mid-gesture.
  void TearDown() override { InputFeed::Reset(); }

  // A hovering fruit whose cuts are counted.
  FSFruit* MakeFruit(Vector3 at) {
    auto* g = GameObject::Create("Fruit");
    g->transform()->set_position(at);
    // Without gravity the fruit stays where it was put, which the position checks and the overlap
    // sums rely on.
    g->AddComponent<Rigidbody2D>()->set_gravityScale(0);
    auto* c = g->AddComponent<CircleCollider2D>();
    c->set_radius(0.5f);
    c->set_isTrigger(true);
    auto* f = g->AddComponent<FSFruit>();
    f->fruitSlicedTemplate = Prefab("Sliced", [this] {
      auto* s = GameObject::Create("Sliced");
      sliced.emplace_back(s);
      return s;
    });
    // Counted on the fruit's own event rather than by copies made, so a cut still shows when the
    // fruit has no sliced version.
    f->onSliced.AddListener(f, [this](GameObject*) { ++cuts; });
    return f;
  }
  // Inside the class this method hides the engine type Screen, but Screen::SetResolution in SetUp
  // still compiles, because name lookup before :: ignores functions.
  Vector2 Screen(Vector3 world) const {
    const Vector3 p = camera->WorldToScreenPoint(world);
    return {p.x, p.y};
  }

  test::Harness h;
  Camera* camera = nullptr;
  FSBlade* blade = nullptr;
  // A Ref tests false once its object is destroyed, so these lists keep their entries and still
  // tell which objects are gone.
  std::vector<Ref<GameObject>> trails, sliced;
  int cuts = 0;
};

// The body is put right on the fruit and left there for ten frames, so overlap alone is shown not
// to be enough.
TEST_F(Slicing, ABladeOverAFruitWithNoFingerDownCutsNothing) {
  Ref<GameObject> fruit = MakeFruit({0, 0, 0})->gameObject();
  blade->GetComponent<Rigidbody2D>()->set_position({0, 0});
  h.Step(10);
  EXPECT_TRUE(fruit);
  EXPECT_EQ(cuts, 0);
  EXPECT_FALSE(blade->IsCutting);
}

// The blade jumps from (-6, -4) to the finger in one frame with its collider off. The fruit under
// the finger is cut in the following frames, when the collider is back on.
TEST_F(Slicing, TheFrameTheFingerLandsOnAFruitCutsNothingTheNextOneDoes) {
  Ref<GameObject> fruit = MakeFruit({2, 1, 0})->gameObject();
  InputFeed::PointerDown(Screen({2, 1, 0}));
  h.Step();
  EXPECT_TRUE(blade->IsCutting);
  EXPECT_NEAR(Vec3::Distance(blade->transform()->position(), {2, 1, 0}), 0, 0.02f) << "the blade jumps to the finger";
  EXPECT_FALSE(blade->circleCollider()->enabled()) << "the jump itself cuts nothing";
  EXPECT_TRUE(fruit);
  h.Step(3);
  EXPECT_FALSE(fruit) << "cut once the blade's collider is back";
  EXPECT_EQ(cuts, 1);
  ASSERT_EQ(sliced.size(), 1u);
}

TEST_F(Slicing, ASwipeIntoAFruitCutsItOnceAndTheCopyGoesAfterThreeSeconds) {
  Ref<GameObject> fruit = MakeFruit({0, 0, 0})->gameObject();
  InputFeed::PointerDown(Screen({-3, 0, 0}));
  h.Step(2);
  EXPECT_TRUE(fruit) << "the finger is down, away from the fruit";
  // The radii 0.5 and 0.3 touch within 0.8, which at height 0.2 means |x| below about 0.77. Steps
  // of 0.4 put four frames (-0.6, -0.2, 0.2, 0.6) inside that span, so the swipe can't skip over
  // the fruit, and a single cut shows that repeated contact doesn't count twice.
  for (float x = -2.6f; x <= 3.0f; x += 0.4f) {
    InputFeed::PointerMove(Screen({x, 0.2f, 0}));
    h.Step();
  }
  EXPECT_FALSE(fruit);
  EXPECT_EQ(cuts, 1);
  ASSERT_EQ(sliced.size(), 1u);
  ASSERT_TRUE(sliced[0]);
  EXPECT_NEAR(Vec3::Distance(sliced[0]->transform()->position(), {0, 0, 0}), 0, 1e-4f) << "where the fruit was";
  // The copy has already lived through the end of the swipe, hence the wide margin of 0.6. The two
  // advances together make the lifetime plus 0.2 seconds.
  h.Advance(FSFruit::SlicedLifetime - 0.6);
  EXPECT_TRUE(sliced[0]);
  h.Advance(0.8);
  EXPECT_FALSE(sliced[0]);
}

// The expected angle is that of blade minus fruit, counter-clockwise from +x. With the fruit at
// (1, 1), a blade at (1, 2) gives (0, 1) and 90 degrees, and one at (1, 0) gives 270. A blade
// exactly on the fruit has no direction and gives 0.
TEST_F(Slicing, TheSlicedCopyIsTurnedFromTheFruitTowardsTheBlade) {
  struct Case {
    Vector3 blade;
    float degrees;
  };
  const std::vector<Case> cases = {
      {{3, 1, 0}, 0}, {{1, 2, 0}, 90}, {{-2, 1, 0}, 180}, {{1, 0, 0}, 270}, {{2, 2, 0}, 45}, {{1, 1, 0}, 0},
  };
  for (const Case& c : cases) {
    FSFruit* f = MakeFruit({1, 1, 0});
    GameObject* copy = f->Slice(c.blade);
    ASSERT_NE(copy, nullptr);
    const float z = copy->transform()->eulerAngles().z;
    // The remainder folds the difference into -180 to 180, so a turn read as 359.99 still matches
    // an expected 0.
    EXPECT_NEAR(std::remainder(z - c.degrees, 360.0f), 0, 0.05f) << "blade at " << c.blade.x << ", " << c.blade.y;
    EXPECT_EQ(f->Slice(c.blade), nullptr) << "a fruit is cut once";
  }
  EXPECT_EQ(cuts, static_cast<int>(cases.size()));
}

// Null from Slice means that no copy was made, not that no cut happened: here the event still
// fires and the fruit still goes. The Ref is taken before the cut, while `f` is surely alive.
TEST_F(Slicing, AFruitWithoutASlicedVersionStillGoes) {
  FSFruit* f = MakeFruit({0, 0, 0});
  f->fruitSlicedTemplate = Prefab();
  Ref<GameObject> g = f->gameObject();
  EXPECT_EQ(f->Slice({1, 0, 0}), nullptr);
  h.Step();
  EXPECT_FALSE(g);
  EXPECT_EQ(cuts, 1);
}

TEST_F(Slicing, EndingTheGestureStopsCuttingAndLeavesTheTrailForTwoSeconds) {
  struct Case {
    const char* how;
    void (*end)(Vector2);
  };
  const std::vector<Case> cases = {
      {"lifted", [](Vector2 p) { InputFeed::PointerUp(p); }},
      {"cancelled", [](Vector2) { InputFeed::PointerCancel(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    // Both rounds share one blade, so the list is emptied to make the size check count this
    // round's trail alone.
    trails.clear();
    InputFeed::PointerDown(Screen({0, 0, 0}));
    h.Step();
    ASSERT_EQ(trails.size(), 1u);
    Ref<GameObject> trail = trails[0];
    EXPECT_EQ(trail->transform()->parent(), blade->transform());
    InputFeed::PointerMove(Screen({1, 1, 0}));
    h.Step();
    c.end(Screen({1, 1, 0}));
    h.Step();
    EXPECT_FALSE(blade->IsCutting);
    EXPECT_EQ(blade->currentTrail(), nullptr);
    ASSERT_TRUE(trail);
    EXPECT_EQ(trail->transform()->parent(), nullptr) << "left where it is";
    // A fruit the resting blade lies on is not cut.
    Ref<GameObject> fruit = MakeFruit(blade->transform()->position())->gameObject();
    h.Advance(FSBlade::TrailLingerSeconds - 0.3);
    EXPECT_TRUE(trail);
    EXPECT_TRUE(fruit);
    h.Advance(0.5);
    EXPECT_FALSE(trail);
    // Left in place, this fruit would lie at (1, 1), where the next round's swipe goes.
    Destroy(fruit.get());
    h.Step();
  }
}

// The state is read right after SetActive(false), with no step between, so letting go has to
// happen in that call. The trail must then still expire although its blade is inactive.
TEST_F(Slicing, ABladeSwitchedOffMidSwipeLetsGo) {
  InputFeed::PointerDown(Screen({0, 0, 0}));
  h.Step();
  ASSERT_TRUE(blade->IsCutting);
  Ref<GameObject> trail = trails.at(0);
  blade->gameObject()->SetActive(false);
  EXPECT_FALSE(blade->IsCutting);
  EXPECT_EQ(trail->transform()->parent(), nullptr);
  h.Advance(FSBlade::TrailLingerSeconds + 0.2);
  EXPECT_FALSE(trail);
}

TEST_F(Slicing, TheSpinSetterGivesItsBodyOrItsOwnTheSpeedAndSpinAtStart) {
  auto* other = GameObject::Create("Other")->AddComponent<Rigidbody2D>();
  other->set_gravityScale(0);
  // The first round names another body, which gets the values while the object's own stays at
  // rest. The second passes null, so the setter falls back to the body on its own object.
  for (Rigidbody2D* given : {other, static_cast<Rigidbody2D*>(nullptr)}) {
    auto* g = GameObject::Create("Half");
    auto* own = g->AddComponent<Rigidbody2D>();
    own->set_gravityScale(0);
    auto* s = g->AddComponent<AngularVelocity2DAwakeSetter>();
    s->angularVelocity = 90;
    s->velocity = {1.5f, -2};
    s->rb = given;
    h.Step();
    Rigidbody2D* set = given ? given : own;
    EXPECT_NEAR(set->angularVelocity(), 90, 0.5f) << "one step of damping at most";
    EXPECT_NEAR(set->velocity().x, 1.5f, 1e-3f);
    EXPECT_NEAR(set->velocity().y, -2, 1e-3f);
    if (given) EXPECT_EQ(own->velocity(), Vector2(0, 0)) << "its own body is left alone";
  }
  // With neither a given body nor one of its own, the setter only logs.
  auto* bare = GameObject::Create("Bare")->AddComponent<AngularVelocity2DAwakeSetter>();
  h.Step();
  EXPECT_TRUE(h.LogContains("no body to set")) << bare->gameObject()->name();
}

}  // namespace
