// Catmull-Rom paths, splines in the scene and the controller moving objects along them.
#include "engine/kits/splines/splines.h"

#include <gtest/gtest.h>

#include "engine/testing/harness.h"
#include "expect_near.h"

using namespace engine;
using namespace engine::splines;


TEST(CatmullRom, SegmentRunsThroughItsInnerPointsWithTheirNeighboursTangents) {
  // The points are neither in line nor evenly spaced, so the two tangents differ: (1.5, -0.5, 0)
  // at p1 and (1.5, 1, 0) at p2.
  Vector3 p0{-1, 1, 0}, p1{0, 0, 0}, p2{2, 0, 0}, p3{3, 2, 0};
  ExpectNear(CatmullRom(0, p0, p1, p2, p3), p1);
  ExpectNear(CatmullRom(1, p0, p1, p2, p3), p2);
  // Uniform: the tangent at p1 is (p2 - p0) / 2, at p2 (p3 - p1) / 2.
  ExpectNear(CatmullRomDerivative(0, p0, p1, p2, p3), (p2 - p0) * 0.5f);
  ExpectNear(CatmullRomDerivative(1, p0, p1, p2, p3), (p3 - p1) * 0.5f);
  // Evenly spaced points on a line stay on it, evenly.
  ExpectNear(CatmullRom(0.25f, {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}), {1.25f, 0, 0});
}

TEST(CatmullRom, OpenPathsMirrorTheirEndsSoAStraightRowIsMeasuredExactly) {
  // The gaps of 1, 2 and 3 make the curve parameter run unevenly. Half way through the middle
  // segment the curve is at x = 1.875, not 2, so the checks at distances 2 and 4.5 pass only if
  // distance is converted by measured length.
  CatmullRomPath path({{0, 0, 0}, {1, 0, 0}, {3, 0, 0}, {6, 0, 0}});
  ASSERT_EQ(path.segmentCount(), 3);
  EXPECT_NEAR(path.length(), 6, 1e-3f);
  ExpectNear(path.PointAtDistance(0), {0, 0, 0});
  ExpectNear(path.PointAtDistance(6), {6, 0, 0});
  ExpectNear(path.PointAtDistance(2), {2, 0, 0}, 1e-3f);
  ExpectNear(path.PointAtDistance(4.5f), {4.5f, 0, 0}, 1e-3f);
  // Held to the ends.
  ExpectNear(path.PointAtDistance(-3), {0, 0, 0});
  ExpectNear(path.PointAtDistance(99), {6, 0, 0});
  ExpectNear(path.DirectionAtDistance(0), {1, 0, 0});
  ExpectNear(path.DirectionAtDistance(6), {1, 0, 0});
}

TEST(CatmullRom, ACurveIsLongerThanItsChordsAndPassesEveryPoint) {
  std::vector<Vector3> pts{{0, 0, 0}, {2, 2, 0}, {4, 0, 0}, {6, 2, 0}};
  CatmullRomPath path(pts);
  // Each chord is sqrt(2 * 2 + 2 * 2), about 2.83, so the three make about 8.49. The upper limit
  // of 1.2 times that catches a curve that swings out too far.
  float chords = 3 * std::sqrt(8.0f);
  EXPECT_GT(path.length(), chords);
  EXPECT_LT(path.length(), chords * 1.2f);
  // Walking the length meets each control point.
  for (const Vector3& p : pts) {
    float best = 1e9f;
    // With steps of 0.01 some sample lies within 0.01 of each control point along the path, inside
    // the limit of 0.02 below.
    for (float d = 0; d <= path.length(); d += 0.01f) best = std::min(best, Vec3::Distance(path.PointAtDistance(d), p));
    EXPECT_LT(best, 0.02f) << p.x << "," << p.y;
  }
}

TEST(CatmullRom, ClosedPathsComeBackToTheStart) {
  // The first point is not repeated in the list; closing adds the fourth segment, from the last
  // point back to it.
  CatmullRomPath square({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}, true);
  EXPECT_EQ(square.segmentCount(), 4);
  ExpectNear(square.PointAtDistance(square.length()), {0, 0, 0});
  // Symmetry: halfway round is the opposite corner.
  ExpectNear(square.PointAtDistance(square.length() / 2), {2, 2, 0}, 1e-2f);
}

TEST(CatmullRom, DegeneratePathsStayPut) {
  CatmullRomPath empty;
  EXPECT_EQ(empty.length(), 0);
  ExpectNear(empty.PointAtDistance(1), {0, 0, 0});
  // One point has a position but no direction, so the direction must be the zero vector and not
  // the result of normalising one.
  CatmullRomPath one({{1, 2, 3}});
  EXPECT_EQ(one.length(), 0);
  ExpectNear(one.PointAtDistance(5), {1, 2, 3});
  ExpectNear(one.DirectionAtDistance(0), {0, 0, 0});
  // Two equal points do form a path, but its length of 0 cannot be used to turn a distance into a
  // fraction.
  CatmullRomPath same({{1, 1, 0}, {1, 1, 0}});
  EXPECT_EQ(same.length(), 0);
  ExpectNear(same.PointAtDistance(0.5f), {1, 1, 0});
}

TEST(Spline, LocalPointsFollowTheSplinesTransformAndControlTransformsTheirOwn) {
  test::Harness h;
  auto* g = GameObject::Create("Spline");
  auto* s = g->AddComponent<Spline>();
  s->points = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
  g->transform()->set_position({10, 5, 0});
  g->transform()->set_localScale({2, 2, 2});
  // The local length of 2 is doubled by the scale. The half-way point is local x = 1, giving 1 * 2
  // + 10 = 12 in the world.
  EXPECT_NEAR(s->length(), 4, 1e-3f);
  ExpectNear(s->GetPositionAtRelative(0.5f), {12, 5, 0}, 1e-3f);
  ExpectNear(s->GetPositionAtRelative(1), {14, 5, 0});
  // Moving the spline is seen at once.
  g->transform()->set_position({0, 0, 0});
  ExpectNear(s->GetPositionAtRelative(1), {4, 0, 0});
  // The tangent is in the spline's own space: turned by 90 degrees, still +x there.
  g->transform()->set_rotation(Quat::Euler(0, 0, 90));
  // The local end (2, 0, 0) is scaled to x = 4, then turned a quarter round z onto +y.
  ExpectNear(s->GetPositionAtRelative(1), {0, 4, 0});
  ExpectNear(s->GetTangentAtDistance(1), {1, 0, 0});

  auto* a = GameObject::Create("A");
  auto* b = GameObject::Create("B");
  b->transform()->set_position({0, 3, 0});
  // Control transforms take over from the local points, which are still set: the length is now the
  // 3 units from A to B.
  s->controlPoints = {a->transform(), b->transform()};
  EXPECT_NEAR(s->length(), 3, 1e-3f);
  b->transform()->set_position({0, 5, 0});
  EXPECT_NEAR(s->length(), 5, 1e-3f);
  // Only A is left, and a single point has no length.
  DestroyImmediate(b);
  EXPECT_EQ(s->length(), 0) << "a dead control point is left out";
}

class Controller : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* g = GameObject::Create("Path");
    spline = g->AddComponent<Spline>();
    spline->points = {{0, 0, 0}, {5, 0, 0}, {10, 0, 0}};
    follower = GameObject::Create("Follower");
    controller = follower->AddComponent<SplineController>();
    controller->onEndReached.AddListener(follower, [this] { ++ends; });
  }
  // Declared first, so it is built before SetUp creates any objects and is destroyed after the
  // other members.
  test::Harness h;
  Spline* spline = nullptr;
  GameObject* follower = nullptr;
  SplineController* controller = nullptr;
  int ends = 0;
};

TEST_F(Controller, MovesAtItsSpeedAndReportsTheEndOnce) {
  controller->speed = 4;
  controller->set_spline(spline);
  ExpectNear(follower->transform()->position(), {0, 0, 0});
  h.Step(30);  // half a second
  EXPECT_NEAR(controller->position(), 2, 1e-3f);
  ExpectNear(follower->transform()->position(), {2, 0, 0}, 1e-3f);
  // Together with the first half second this makes 3.1 s, or 12.4 units at speed 4: past the end
  // at 10, where the follower must be held.
  h.Advance(2.6);
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(controller->isMoving);
  ExpectNear(follower->transform()->position(), {10, 0, 0});
  h.Advance(1);
  EXPECT_EQ(ends, 1);
  // A new spline starts over.
  controller->set_spline(spline);
  EXPECT_TRUE(controller->isMoving);
  ExpectNear(follower->transform()->position(), {0, 0, 0});
  h.Advance(3);
  EXPECT_EQ(ends, 2);
}

TEST_F(Controller, StopHoldsTheObjectAndNoSplineDoesNothing) {
  h.Step(10);
  ExpectNear(follower->transform()->position(), {0, 0, 0});
  controller->speed = 6;
  controller->set_spline(spline);
  // Ten steps at 6 units a second cover about 1 unit. The 60 steps after Stop would add 6 more,
  // still short of the end, so any movement would show.
  h.Step(10);
  controller->Stop();
  Vector3 held = follower->transform()->position();
  h.Step(60);
  ExpectNear(follower->transform()->position(), held);
  EXPECT_EQ(ends, 0);
}

TEST_F(Controller, JoiningRunsFromWhereTheObjectStandsIntoTheSpline) {
  follower->transform()->set_position({-4, 3, 0});
  controller->joinFromCurrentPosition = true;
  controller->speed = 5;
  controller->set_spline(spline);
  ExpectNear(follower->transform()->position(), {-4, 3, 0});
  // The start is 5 away from the spline, as (-4, 3) has length 5. The joined path is longer than 5
  // + 10 because it bends at the joint.
  EXPECT_GT(controller->path().length(), 10 + 5);
  bool passedStart = false;
  // The limit of 600 steps is ten seconds, far more than the path needs, and keeps a follower that
  // never arrives from looping for ever.
  for (int i = 0; i < 600 && ends == 0; ++i) {
    h.Step();
    // One step covers 5 / 60, about 0.083, so some frame falls within 0.1 of the spline's start if
    // the path runs through it.
    if (Vec3::Distance(follower->transform()->position(), {0, 0, 0}) < 0.1f) passedStart = true;
  }
  EXPECT_TRUE(passedStart);
  EXPECT_EQ(ends, 1);
  ExpectNear(follower->transform()->position(), {10, 0, 0});
}

TEST_F(Controller, OrientingTurnsTheObjectAlongItsWay) {
  spline->points = {{0, 0, 0}, {0, 5, 0}};
  controller->orientToPath = true;
  controller->set_spline(spline);
  h.Step();
  // The path runs along +y, and the object's +x axis is turned onto it: 90 degrees about z.
  EXPECT_NEAR(Quat::EulerAngles(follower->transform()->rotation()).z, 90, 1e-2f);
}
