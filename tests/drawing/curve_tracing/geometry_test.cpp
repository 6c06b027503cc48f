// Figures turned into world point lists, and the plane geometry the tracing relies on.
#include <gtest/gtest.h>

#include "drawing/curve_tracing/GeometryContainer.h"
#include "drawing/curve_tracing/MathHelper.h"
#include "engine/testing/harness.h"
#include "trace_fixture.h"

using namespace game::Scriblane;
using engine::Vector2;
using engine::Vector3;

namespace {
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// The container sits on root, so root must be declared first. Segments are added before the first
// step, because that frame turns them into points.
struct Figure {
  engine::GameObject* root = engine::GameObject::Create("Figure");
  GeometryContainer* container = root->AddComponent<GeometryContainer>();

  template <class T>
  T* Add(Vector3 start, Vector3 end, bool cont = false) {
    return tracetest::AddSegment<T>(container, start, end, cont);
  }
};
}  // namespace

TEST(GeometryContainer, SegmentsBecomeWorldPointsOnTheFirstFrame) {
  engine::test::Harness h;
  Figure f;
  // Points are scaled, then turned, then moved: the dot at (0, 1) becomes (0, 2), then (-2, 0),
  // and ends at (8, 5).
  f.root->transform()->set_position({10, 5, 0});
  f.root->transform()->set_localScale({2, 2, 1});
  f.root->transform()->set_localEulerAngles({0, 0, 90});
  f.Add<Line>({0, 0, 0}, {1, 0, 0});
  f.Add<Dot>({0, 1, 0}, {0, 1, 0});
  EXPECT_TRUE(f.container->SegmentsData.empty());
  h.Step();
  ASSERT_EQ(f.container->SegmentsData.size(), 2u);
  const auto& line = f.container->SegmentsData[0].Points;
  ASSERT_EQ(line.size(), 2u);
  ExpectNear(line[0], {10, 5, 0});
  ExpectNear(line[1], {10, 7, 0});  // (1,0) scaled by 2, turned a quarter left
  const auto& dot = f.container->SegmentsData[1].Points;
  // A dot has no length but still yields two points, both at the same place.
  ASSERT_EQ(dot.size(), 2u);
  ExpectNear(dot[0], {8, 5, 0});
  ExpectNear(dot[1], {8, 5, 0});

  // Moved afterwards: not followed until asked.
  f.root->transform()->set_position({0, 0, 0});
  h.Step();
  ExpectNear(f.container->SegmentsData[0].Points[0], {10, 5, 0});
  // Setting this flag requests a rebuild, which the next frame carries out with the current
  // transform.
  f.container->UpdateSegmentsData = true;
  h.Step();
  ExpectNear(f.container->SegmentsData[0].Points[0], {0, 0, 0});
}

TEST(GeometryContainer, CurvePiecesFollowTheSpreadOfTheControlPoints) {
  // For the middle case the squares are 9 + 36 + 9 + 16 = 70, giving 35 pieces. A curve has one
  // point more than it has pieces, hence 36 points, and the clamped cases give 17 and 65.
  struct Case {
    const char* what;
    Vector3 start, a, b, end;
    size_t points;
  };
  // sum of |a-s|^2 + |s-e|^2 + |a-e|^2 + |b-a|^2, halved, clamped to 16..64.
  const Case cases[] = {
      {"close together", {-1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {1, 0, 0}, 17},  // 0.5 * 12 -> 16 pieces
      {"middle", {0, 0, 0}, {3, 0, 0}, {3, 4, 0}, {6, 0, 0}, 36},             // 0.5 * 70 = 35 pieces
      {"very long", {0, 0, 0}, {50, 0, 0}, {50, 50, 0}, {100, 0, 0}, 65},     // capped at 64 pieces
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::test::Harness h;
    Figure f;
    auto* curve = f.Add<Curve>(c.start, c.end);
    // The tangents are control points in the figure's own space, not offsets from the ends, and
    // must be set before the step that samples the curve.
    curve->StartTangent = c.a;
    curve->EndTangent = c.b;
    h.Step();
    ASSERT_EQ(f.container->SegmentsData.size(), 1u);
    const auto& pts = f.container->SegmentsData[0].Points;
    EXPECT_EQ(pts.size(), c.points);
    EXPECT_EQ(pts.front(), c.start);
    EXPECT_EQ(pts.back(), c.end);
    // Points are spaced evenly in t, not in distance. With 36 points, mid is 17 and t is 17/35;
    // with 17 points, mid is 8 and t is exactly 0.5.
    size_t mid = (pts.size() - 1) / 2;
    float t = static_cast<float>(mid) / static_cast<float>(pts.size() - 1);
    ExpectNear(pts[mid], MathHelper::CalculateCubicBezierPoint(t, c.start, c.a, c.b, c.end));
  }
}

TEST(GeometryContainer, DefaultCurveIsTheSymmetricS) {
  engine::test::Harness h;
  Figure f;
  auto* curve = f.Add<Curve>({-1, 0, 0}, {1, 0, 0});
  EXPECT_EQ(curve->StartTangent, Vector3(0, -1, 0));
  EXPECT_EQ(curve->EndTangent, Vector3(0, 1, 0));
  h.Step();
  const auto& pts = f.container->SegmentsData[0].Points;
  ASSERT_EQ(pts.size(), 17u);
  // At t = 0.5 the control points weigh 0.375 each, so their heights of -1 and 1 cancel out. At t
  // = 0.25 the first outweighs the second and y is about -0.28; at 0.75 the signs swap.
  ExpectNear(pts[8], {0, 0, 0});
  EXPECT_LT(pts[4].y, 0);
  EXPECT_GT(pts[12].y, 0);
}

TEST(GeometryContainer, ClosedShapeKeepsOrderAndSkipsEmptyAndKindlessEntries) {
  engine::test::Harness h;
  Figure f;
  // A square traced in one stroke, with a kindless segment and a dead entry among its sides.
  f.Add<Line>({0, 0, 0}, {1, 0, 0});
  f.Add<Geometry>({5, 5, 0}, {6, 6, 0});
  f.Add<Line>({1, 0, 0}, {1, 1, 0}, true);
  auto* doomed = f.Add<Line>({9, 9, 0}, {9, 9, 0});
  f.Add<Line>({1, 1, 0}, {0, 1, 0}, true);
  f.Add<Line>({0, 1, 0}, {0, 0, 0}, true);
  // The entry stays in the container's Objects after its object is destroyed, so building the
  // points has to step over it.
  engine::DestroyImmediate(doomed->gameObject());
  h.Step();
  const auto& data = f.container->SegmentsData;
  // Six entries went in; the plain Geometry and the destroyed line leave no gap, and the four
  // sides keep their tracing order.
  ASSERT_EQ(data.size(), 4u);
  EXPECT_EQ(data[0].Points[0], Vector3(0, 0, 0));
  EXPECT_EQ(data[1].Points[0], Vector3(1, 0, 0));
  EXPECT_EQ(data[2].Points[0], Vector3(1, 1, 0));
  EXPECT_EQ(data[3].Points[1], Vector3(0, 0, 0));  // back at the start
  auto ranges = MakeRanges(data);
  ASSERT_EQ(ranges.size(), 4u);
  // Ranges join end to end: the four sides cover 0 to 4, so the third starts at 2 and the last
  // ends at 4.
  EXPECT_FLOAT_EQ(ranges[2].Start, 2.0f);
  EXPECT_FLOAT_EQ(ranges[3].End, 4.0f);
  EXPECT_EQ(ranges[1].Geometry.get(), data[1].Object.get());
}

TEST(GeometryContainer, FlatScaleKeepsTheFigureApart) {
  engine::test::Harness h;
  Figure f;
  f.root->transform()->set_localScale({0, 1, 1});
  f.Add<Line>({-3, 0, 0}, {2, 1, 0});
  h.Step();
  const auto& pts = f.container->SegmentsData[0].Points;
  // A zero scale acts as 1e-6, so the ends -3 and 2 stay distinct and in order instead of both
  // collapsing to 0.
  EXPECT_FLOAT_EQ(pts[0].x, -3e-6f);
  EXPECT_FLOAT_EQ(pts[1].x, 2e-6f);
  EXPECT_FLOAT_EQ(pts[1].y, 1.0f);
}

TEST(MathHelper, PlaneGeometry) {
  EXPECT_FLOAT_EQ(MathHelper::GetNonZeroValue(0.0f), 1e-6f);
  // Both zeros go to the positive limit, while a tiny negative value keeps its sign; values large
  // enough pass unchanged.
  EXPECT_FLOAT_EQ(MathHelper::GetNonZeroValue(-0.0f), 1e-6f);
  EXPECT_FLOAT_EQ(MathHelper::GetNonZeroValue(-1e-7f), -1e-6f);
  EXPECT_FLOAT_EQ(MathHelper::GetNonZeroValue(0.5f), 0.5f);

  // Perpendicular through a to the direction a-b, then the side the next point lies on.
  auto perp = MathHelper::GetPerpendiculars({0, 0}, {-1, 0});
  EXPECT_EQ(perp[0], Vector2(0, -1));
  EXPECT_EQ(perp[1], Vector2(0, 1));
  // The direction is +x, so the dividing line is x = 0 and only the sign of x decides; the height
  // of 3 plays no part.
  auto ahead = MathHelper::GetPerpendiculars({0, 0}, {1, 0});
  EXPECT_TRUE(MathHelper::HalfSpace(ahead[0], ahead[1], {0.5f, 3}));
  EXPECT_FALSE(MathHelper::HalfSpace(ahead[0], ahead[1], {-0.5f, 3}));
  EXPECT_FALSE(MathHelper::HalfSpace(ahead[0], ahead[1], {0, 3}));  // on the line is not ahead

  // The result is a signed distance along the direction, whose length does not matter: the offset
  // (3, 6) projected on +x gives 3, not 6, and the reversed direction gives -3.
  EXPECT_FLOAT_EQ(MathHelper::NearestPointOnLine({1, 1, 0}, {2, 0, 0}, {4, 7, 0}), 3.0f);
  EXPECT_FLOAT_EQ(MathHelper::NearestPointOnLine({1, 1, 0}, {-2, 0, 0}, {4, 7, 0}), -3.0f);
  EXPECT_EQ(MathHelper::NearestPointOnFiniteLine({0, 0, 0}, {2, 0, 0}, {1, 5, 0}), Vector3(1, 0, 0));
  // Projections beyond either end are held at that end.
  EXPECT_EQ(MathHelper::NearestPointOnFiniteLine({0, 0, 0}, {2, 0, 0}, {9, 5, 0}), Vector3(2, 0, 0));
  EXPECT_EQ(MathHelper::NearestPointOnFiniteLine({0, 0, 0}, {2, 0, 0}, {-9, 5, 0}), Vector3(0, 0, 0));
  // A line of zero length has no direction to project on, so its single point is the answer.
  EXPECT_EQ(MathHelper::NearestPointOnFiniteLine({3, 3, 0}, {3, 3, 0}, {9, 5, 0}), Vector3(3, 3, 0));
}
