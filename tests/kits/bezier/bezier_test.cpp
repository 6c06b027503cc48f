// Cubic Bezier points and sampling.
#include "engine/kits/bezier/bezier.h"

#include <gtest/gtest.h>

using engine::Vector3;
namespace bz = engine::bezier;

namespace {
void ExpectNear(Vector3 a, Vector3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-5f);
  EXPECT_NEAR(a.y, b.y, 1e-5f);
  EXPECT_NEAR(a.z, b.z, 1e-5f);
}
}  // namespace

TEST(Bezier, PointsOfAnSCurve) {
  Vector3 p0{-1, 0, 0}, p1{0, -1, 0}, p2{0, 1, 0}, p3{1, 0, 0};
  ExpectNear(bz::CubicPoint(0, p0, p1, p2, p3), p0);
  ExpectNear(bz::CubicPoint(1, p0, p1, p2, p3), p3);
  // Symmetric S: the middle is the origin, a quarter in lies below the axis.
  ExpectNear(bz::CubicPoint(0.5f, p0, p1, p2, p3), {0, 0, 0});
  // x = -(0.75^3) + 0.25^3 = -0.40625; y = -3(0.5625)(0.25) + 3(0.75)(0.0625) = -0.28125.
  ExpectNear(bz::CubicPoint(0.25f, p0, p1, p2, p3), {-0.40625f, -0.28125f, 0});
}

TEST(Bezier, SamplingKeepsTheEndsExactAndTheCount) {
  Vector3 p0{0.1f, 0.2f, 3}, p1{5, 7, 3}, p2{-2, 4, 3}, p3{9.3f, -1.7f, 3};
  auto pts = bz::SampleCubic(p0, p1, p2, p3, 17);
  ASSERT_EQ(pts.size(), 18u);
  EXPECT_EQ(pts.front(), p0);
  EXPECT_EQ(pts.back(), p3);
  ExpectNear(pts[5], bz::CubicPoint(5.0f / 17.0f, p0, p1, p2, p3));
  EXPECT_EQ(bz::SampleCubic(p0, p1, p2, p3, 0).size(), 2u);
}
