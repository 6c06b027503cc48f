// The cap polygons' geometry: orientation, the angle-sum point test and ear clipping.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/kits/mesh_slicer/geometry.h"

using namespace engine;
using Geometry = CuttingGame::Extensions::MathExtensions::Geometry;

namespace {

using Polygon = std::vector<Vector2>;

// These two hold the same unit square in opposite directions, so tests that use both show what
// depends on winding alone.
const Polygon kSquareCcw = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
const Polygon kSquareCw = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
// The area is 3: the 2 by 2 square less the 1 by 1 notch at its upper right. The reflex corner is
// (1, 1), index 3.
const Polygon kLCw = {{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}};

// Half the length of the cross product of two edges from `a`. The absolute value drops the
// winding, so reversed triangles add to a sum of areas instead of cancelling in it.
float Area(const Polygon& p, int a, int b, int c) {
  return std::abs(Geometry::Cross(p[size_t(b)] - p[size_t(a)], p[size_t(c)] - p[size_t(a)])) * 0.5f;
}

TEST(PolygonGeometry, SignedAreaIsPositiveClockwise) {
  EXPECT_FLOAT_EQ(Geometry::GetPolygonSignedArea(kSquareCw), 1.0f);
  EXPECT_TRUE(Geometry::IsPolygonClockwiseOrientated(kSquareCw));
  EXPECT_FLOAT_EQ(Geometry::GetPolygonSignedArea(kSquareCcw), -1.0f);
  EXPECT_FALSE(Geometry::IsPolygonClockwiseOrientated(kSquareCcw));
  EXPECT_FLOAT_EQ(Geometry::GetPolygonSignedArea(kLCw), 3.0f);
}

TEST(PolygonGeometry, PointsInsideByTheAnglesTheEdgesSpan) {
  struct Case {
    const char* name;
    const Polygon* polygon;
    Vector2 point;
    bool inside;
  } cases[] = {
      {"centre", &kSquareCcw, {0.5f, 0.5f}, true},
      {"centre, clockwise", &kSquareCw, {0.5f, 0.5f}, true},
      {"outside", &kSquareCcw, {1.5f, 0.5f}, false},
      // On an edge: inside a counter-clockwise polygon, outside a clockwise one.
      {"on an edge", &kSquareCcw, {0.5f, 0}, true},
      {"on an edge, clockwise", &kSquareCw, {0.5f, 0}, false},
      {"in the L's notch", &kLCw, {1.5f, 1.5f}, false},
      {"in the L's foot", &kLCw, {1.5f, 0.5f}, true},
  };
  for (const Case& c : cases) EXPECT_EQ(Geometry::IsPointInPolygon(*c.polygon, c.point), c.inside) << c.name;
}

// The exact index lists pin the order in which ears are cut, not just the coverage. Each expected
// triangle runs clockwise whichever way the outline does, which is why the counter-clockwise
// triangle comes out as 2, 1, 0. The L becomes a fan from corner 0 with areas 1, 0.5, 0.5 and 1,
// which add up to 3.
TEST(PolygonGeometry, EarClippingFollowsTheWorkingOrder) {
  struct Case {
    const char* name;
    Polygon polygon;
    std::vector<int> triangles;
  } cases[] = {
      {"triangle, counter-clockwise: reversed", {{0, 0}, {1, 0}, {0, 1}}, {2, 1, 0}},
      {"square, counter-clockwise", kSquareCcw, {3, 2, 1, 3, 1, 0}},
      {"L: nothing covers the notch", kLCw, {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 5}},
      {"too few points", {{0, 0}, {1, 1}}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Geometry::TriangulateNonConvexPolygon(c.polygon), c.triangles) << c.name;
}

// Concave outlines are covered exactly: the triangles' areas add up to the polygon's and each
// lies inside it.
TEST(PolygonGeometry, ConcaveOutlinesAreCoveredExactly) {
  // The star alternates radius 1 and 0.4 every 36 degrees, so every second point is a reflex
  // corner. The comb is a base 5 wide and 1 high that carries five teeth, each 0.4 wide and 2
  // high.
  Polygon star, comb = {{0, 0}, {5, 0}, {5, 1}};
  for (int i = 0; i < 10; ++i) {
    float r = i % 2 ? 0.4f : 1.0f, a = static_cast<float>(i) * 3.14159265f / 5;
    star.push_back({r * std::cos(a), r * std::sin(a)});
  }
  // The teeth go from right to left because the outline has already gone up the right side.
  // Counting upwards would make it cross itself.
  for (int tooth = 4; tooth >= 0; --tooth) {
    float x = static_cast<float>(tooth);
    comb.insert(comb.end(), {{x + 0.7f, 1}, {x + 0.7f, 3}, {x + 0.3f, 3}, {x + 0.3f, 1}});
  }
  comb.push_back({0, 1});
  std::vector<Polygon> polygons = {star, comb};
  // The L with a point halfway along each edge (as a cut through a prism's split faces gives),
  // from every point: a corner in line with two others must not let an ear reach over the notch.
  Polygon l;
  // Each corner is followed by the midpoint of the edge that leaves it, which gives 12 points.
  for (size_t i = 0; i < kLCw.size(); ++i) l.insert(l.end(), {kLCw[i], (kLCw[i] + kLCw[(i + 1) % kLCw.size()]) * 0.5f});
  for (size_t first = 0; first < l.size(); ++first) {
    polygons.push_back(l);
    // Moves the start on by one point and keeps the order round the outline, so each of the 12
    // points comes first once.
    std::rotate(l.begin(), l.begin() + 1, l.end());
  }
  for (const Polygon& polygon : polygons) {
    const Polygon* p = &polygon;
    SCOPED_TRACE(testing::Message() << "from (" << polygon[0].x << "," << polygon[0].y << "), " << polygon.size() << " points");
    auto tri = Geometry::TriangulateNonConvexPolygon(*p);
    // An outline of n points gives n - 2 triangles, so the 12-point L needs 30 indices. This is an
    // assertion because the loop below reads the list in threes.
    ASSERT_EQ(tri.size(), 3 * (p->size() - 2));
    float area = 0;
    for (size_t t = 0; t < tri.size(); t += 3) {
      area += Area(*p, tri[t], tri[t + 1], tri[t + 2]);
      Vector2 centroid = ((*p)[size_t(tri[t])] + (*p)[size_t(tri[t + 1])] + (*p)[size_t(tri[t + 2])]) / 3.0f;
      // A triangle of three points in line has its centroid on an edge, where the inside test
      // depends on the winding, so slivers count towards the area only.
      if (Area(*p, tri[t], tri[t + 1], tri[t + 2]) > 1e-6f)
        EXPECT_TRUE(Geometry::IsPointInPolygon(*p, centroid))
            << "triangle " << tri[t] << "," << tri[t + 1] << "," << tri[t + 2] << " leaves the outline";
    }
    // The star and the comb run counter-clockwise and have a negative signed area, hence the
    // absolute value.
    EXPECT_NEAR(area, std::abs(Geometry::GetPolygonSignedArea(*p)), 1e-4f);
  }
}

TEST(PolygonGeometry, ACancelledTriangulationStops) {
  CancellationTokenSource cancel;
  cancel.Cancel();
  // The token is cancelled before the call. The blocking form reports that by throwing, while the
  // task form below reports it through its status.
  EXPECT_THROW(Geometry::TriangulateNonConvexPolygon(kLCw, cancel.Token()), OperationCanceled);
  auto task = Geometry::TriangulateNonConvexPolygonAsync(kLCw, cancel.Token());
  while (!task->IsDone()) std::this_thread::yield();
  EXPECT_EQ(task->status(), WorkStatus::Canceled);
  auto done = Geometry::TriangulateNonConvexPolygonAsync(kLCw);
  while (!done->IsDone()) std::this_thread::yield();
  ASSERT_EQ(done->status(), WorkStatus::Completed);
  // Six corners give four triangles of three indices each.
  EXPECT_EQ(done->Result().size(), 12u);
}

}  // namespace
