// The fishing rod: where the cast and the straight line put their control points, how much of the
// line is drawn before the hook, and whole catches: the swing, the cast, the reel that speeds up,
// the landing with the fish's event sequence, a pick during a catch, and a second catch.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "minigame/MiniGameEvents.h"
#include "templates/fishing/FishingGameManager.h"
#include "templates/fishing/SplineLineRenderer.h"
#include "engine/testing/harness.h"

using namespace engine;
using game::MavoBase::Core::Scripts::EventSequence;
using game::MavoBase::GameTemplates::FishingGame::FishingGameManager;
using game::MavoBase::GameTemplates::FishingGame::SplineLineRenderer;

namespace {

void ExpectNear(Vector3 got, Vector3 want, float tolerance = 1e-4f) {
  EXPECT_NEAR(got.x, want.x, tolerance);
  EXPECT_NEAR(got.y, want.y, tolerance);
  EXPECT_NEAR(got.z, want.z, tolerance);
}

// Each point lies a fraction of the way to the fish, 0.7 plus 0.15 for each index and at most 1,
// and is then shifted left for even and right for odd indices. For index 0 that is x = 7 - 0.5 =
// 6.5 and y = 3 - 7 = -4.
TEST(FishingLine, CastPointsSwayFromSideToSideNearTheFish) {
  const Vector3 tip{0, 3, 0}, fish{10, -7, 0};
  struct Case {
    int i;
    float fraction, shift;
  };
  for (const Case& c : std::vector<Case>{{0, 0.7f, -0.5f}, {1, 0.85f, 0.5f}, {2, 1.0f, -0.5f}, {3, 1.0f, 0.5f}}) {
    SCOPED_TRACE(c.i);
    ExpectNear(FishingGameManager::CastTarget(tip, fish, c.i, 0.5f), {10 * c.fraction + c.shift, 3 - 10 * c.fraction, 0});
  }
  // The target lies in the plane of the line whatever the depth of the tip or the fish.
  EXPECT_EQ(FishingGameManager::CastTarget({0, 0, -2}, {1, 1, 5}, 0, 0).z, 0.0f);
}

TEST(FishingLine, TheStraightLineSpacesItsPointsByThirdsFromTheTip) {
  const Vector3 tip{1, 1, 0}, fish{4, -2, 0};
  // The fraction is the index times 0.333, held at 1, so index 3 falls just short of the fish and
  // index 4 lands on it.
  const std::vector<float> fractions = {0, 0.333f, 0.666f, 0.999f, 1.0f};
  for (size_t i = 0; i < fractions.size(); ++i) {
    SCOPED_TRACE(i);
    ExpectNear(FishingGameManager::StraightTarget(tip, fish, static_cast<int>(i)), tip + (fish - tip) * fractions[i]);
  }
}

TEST(FishingLine, TheLineIsDrawnUpToThePointBeforeTheHook) {
  const std::vector<Vector3> line = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
  struct Case {
    float hook;
    int drawn;
  };
  // A point counts only if it lies strictly before the hook: at 1 the point at 1 is left out, at
  // 1.5 it is drawn. The first point is drawn even with the hook at 0, and a hook past the end
  // draws all four.
  for (const Case& c : std::vector<Case>{{0, 1}, {0.5f, 1}, {1, 1}, {1.5f, 2}, {2.99f, 3}, {3, 3}, {3.5f, 4}, {50, 4}}) {
    SCOPED_TRACE(c.hook);
    EXPECT_EQ(FishingGameManager::PointsBeforeHook(line, c.hook), c.drawn);
  }
  EXPECT_EQ(FishingGameManager::PointsBeforeHook({}, 1), 0);
  EXPECT_EQ(FishingGameManager::PointsBeforeHook({{2, 2, 0}}, 0), 1);
}

// A rod with its tip at (0, 3), a line of three inner points and a hook, and fish to catch.
class Fishing : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* root = GameObject::Create("Fishing");
    rod = GameObject::Create("Rod", root->transform())->transform();
    rod->gameObject()->AddComponent<Animator>();
    auto* group = GameObject::Create("LineAndHook", root->transform());
    group->transform()->set_position({0, 3, 0});
    auto* spline = group->AddComponent<splines::Spline>();
    auto point = [&](const char* name) {
      Transform* t = GameObject::Create(name, group->transform())->transform();
      // The order in which the points are added is the order along the line, so the tip comes
      // first, then the inner points, and the end last.
      spline->controlPoints.emplace_back(t);
      return t;
    };
    Transform* first = point("First");
    std::vector<Transform*> inner = {point("P0"), point("P1"), point("P2")};
    Transform* last = point("Last");
    auto* lineObj = GameObject::Create("Line", group->transform());
    auto* line = lineObj->AddComponent<LineRenderer>();
    lineObj->AddComponent<SplineLineRenderer>()->spline = spline;
    hook = GameObject::Create("Hook", group->transform())->AddComponent<splines::SplineController>();
    hook->speed = 12;
    hook->set_spline(spline);
    manager = root->AddComponent<FishingGameManager>();
    manager->_firstPoint = first;
    manager->_lastPoint = last;
    for (Transform* t : inner) manager->_splinePoints.emplace_back(t);
    manager->_lineRenderer = line;
    manager->_hookController = hook;
    manager->_fishingRodAnimator = rod->GetComponent<Animator>();
    manager->_lineAndHook = group->transform();
    // Called once all the references are set; it puts the line and the hook into the resting state
    // from which every test starts.
    manager->Reset();
    manager->OnFishCatchSuccess.AddListener(manager, [this](Transform* f) { landed.emplace_back(f); });
    h.Step();
  }
  Transform* Fish(Vector3 at) {
    auto* f = GameObject::Create("Fish");
    f->transform()->set_position(at);
    return f->transform();
  }
  // Steps until the reel has begun, within 5 s.
  bool UntilReeling() {
    // A fish close to the tip is landed in the same frame in which the reel begins, so ReelingIn()
    // may never be seen as true. The landing is therefore accepted as well.
    return h.StepUntil([&] { return manager->ReelingIn() || !landed.empty(); }, 5.0);
  }
  test::Harness h;
  Transform* rod = nullptr;
  splines::SplineController* hook = nullptr;
  FishingGameManager* manager = nullptr;
  std::vector<Ref<Transform>> landed;
};

TEST_F(Fishing, AtRestTheLineHangsTwoUnitsAndIsDrawnWholeUpToTheHook) {
  ExpectNear(manager->_lastPoint->position(), {0, 1, 0});
  // The hook's position is a distance along the line: from the tip at y = 3 to the end at y = 1 it
  // is 2.
  EXPECT_FLOAT_EQ(hook->position(), 2.0f);
  EXPECT_FALSE(hook->isMoving);
  LineRenderer* line = manager->_lineRenderer.get();
  ASSERT_GT(line->positionCount(), 10);
  ExpectNear(line->GetPosition(0), {0, 3, 0}, 1e-3f);
  // Drawn to the last point before the hook: a sample short of the line's end.
  ExpectNear(line->GetPosition(line->positionCount() - 1), {0, 1, 0}, 0.05f);
  hook->set_position(0);
  h.Step();
  EXPECT_EQ(line->positionCount(), 1) << "a hook at the tip leaves only the first point";
}

TEST_F(Fishing, ACatchSwingsCastsReelsAndLandsTheFishWithItsSequence) {
  Transform* fish = Fish({6, -4, 0});
  int sequenced = 0;
  auto* sequence = fish->gameObject()->AddComponent<EventSequence>();
  sequence->events.emplace_back();
  sequence->events.back().AddListener(sequence, [&] { ++sequenced; });
  manager->CatchFish(fish);
  EXPECT_TRUE(manager->Catching());
  h.Advance(FishingGameManager::SwingSeconds);
  // The remainder brings the difference into the range from -180 to 180, so an angle read as 359
  // counts as 1 degree away from 0 instead of 359.
  EXPECT_NEAR(std::remainder(rod->localEulerAngles().z - FishingGameManager::SwingDegrees, 360.0f), 0, 2.0f) << "swung back";
  h.Advance(FishingGameManager::SwingBackSeconds + 0.05);
  EXPECT_NEAR(std::remainder(rod->localEulerAngles().z, 360.0f), 0, 3.0f) << "and forth again";
  // Cast: the line's end goes out to the fish and the hook runs down to it.
  ASSERT_TRUE(h.StepUntil([&] { return Vec3::Distance(manager->_lastPoint->position(), {6, -4, 0}) < 1e-3f; }, 2.0));
  EXPECT_FALSE(manager->ReelingIn());
  ASSERT_TRUE(UntilReeling());
  EXPECT_LT(Vec3::Distance(hook->transform()->position(), fish->position()), 0.05f);
  EXPECT_TRUE(landed.empty());
  // Once reeling, the line is straight, and the first inner point sits at fraction 0, on the tip
  // itself.
  ExpectNear(manager->_splinePoints[0]->position(), {0, 3, 0}, 1e-3f);
  // Reeled in to within two units of the tip, where it is landed once.
  ASSERT_TRUE(h.StepUntil([&] { return !landed.empty(); }, 6.0));
  h.Step(5);
  ASSERT_EQ(landed.size(), 1u);
  EXPECT_EQ(landed[0].get(), fish);
  EXPECT_EQ(sequenced, 1);
  EXPECT_LT(Vec3::Distance(fish->position(), {0, 3, 0}), FishingGameManager::LandDistance);
  EXPECT_FALSE(manager->Catching());
  EXPECT_FALSE(manager->ReelingIn());
}

TEST_F(Fishing, TheReelSpeedsUpByAFiftiethOfTheRemainingWayEachSecond) {
  // The fish is 30 units below the tip, far enough that one second of slow reeling cannot land it.
  Transform* fish = Fish({0, -27, 0});
  manager->CatchFish(fish);
  ASSERT_TRUE(UntilReeling());
  h.Advance(1.0);
  ASSERT_TRUE(landed.empty());
  EXPECT_NEAR(manager->TimeElapsed(), 0.05f, 0.002f);
  const float before = Vec3::Distance(fish->position(), {0, 3, 0});
  h.Step();
  // Read after the step, since the frame moves the fish by the value it has just raised. With 20
  // units left and a value of 0.05, one frame would leave 19.
  const float t = manager->TimeElapsed();
  EXPECT_NEAR(Vec3::Distance(fish->position(), {0, 3, 0}), before * (1 - t), 1e-3f) << "a frame takes that part of the way left";
}

TEST_F(Fishing, AFishCloseToTheTipIsLandedInTheFirstReelingFrame) {
  // This fish is about 1.41 from the tip, already inside the landing distance of two units.
  Transform* fish = Fish({1, 2, 0});
  manager->CatchFish(fish);
  ASSERT_TRUE(UntilReeling());
  EXPECT_EQ(landed.size(), 1u);
  EXPECT_FALSE(manager->ReelingIn());
}

TEST_F(Fishing, APickDuringACatchIsIgnoredAndTheNextCatchReelsFromTheStart) {
  Transform* first = Fish({3, -1, 0});
  Transform* second = Fish({-4, -2, 0});
  manager->CatchFish(first);
  h.Advance(0.1);
  manager->CatchFish(second);
  EXPECT_EQ(manager->Fish(), first);
  ASSERT_TRUE(h.StepUntil([&] { return !landed.empty(); }, 8.0));
  h.Step(10);
  ASSERT_EQ(landed.size(), 1u);
  EXPECT_EQ(landed[0].get(), first);
  EXPECT_GT(manager->TimeElapsed(), 0.0f);
  ExpectNear(second->position(), {-4, -2, 0});

  manager->CatchFish(second);
  // The reel's speed grows with this time, so without the reset the second fish would start as
  // fast as the first one ended. The check above that it was greater than 0 gives this one its
  // meaning.
  EXPECT_EQ(manager->TimeElapsed(), 0.0f);
  ASSERT_TRUE(h.StepUntil([&] { return landed.size() == 2; }, 8.0));
  EXPECT_EQ(landed[1].get(), second);
}

TEST_F(Fishing, AFishGoneDuringTheCastEndsTheCatch) {
  Transform* fish = Fish({5, -3, 0});
  manager->CatchFish(fish);
  h.Advance(0.5);
  // The fish disappears half a second into the catch, before it is landed. The catch has to end by
  // itself without a success event; if Catching() stayed true, every later pick would be ignored.
  Destroy(fish->gameObject());
  h.Advance(1.0);
  EXPECT_FALSE(manager->Catching());
  EXPECT_TRUE(landed.empty());
  Transform* next = Fish({2, -2, 0});
  manager->CatchFish(next);
  EXPECT_TRUE(manager->Catching()) << "the rod can be used again";
}

}  // namespace
