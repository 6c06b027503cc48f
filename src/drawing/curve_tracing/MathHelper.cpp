/*
 * Stateless vector helpers for placing figure points, choosing curve detail and projecting points
 * onto lines.
 */
#include "drawing/curve_tracing/MathHelper.h"

#include <algorithm>
#include <cmath>

#include "engine/kits/bezier/bezier.h"

namespace game::Scriblane {

using engine::Vector2;
using engine::Vector3;

namespace {
constexpr float kNonZero = 0.000001f;

float LengthSquared(Vector3 v) { return glm::dot(v, v); }
}  // namespace

// Tiny values become 0.000001 with their sign kept, and zero counts as positive.
float MathHelper::GetNonZeroValue(float x) {
  if (std::fabs(x) > kNonZero) return x;
  return x >= 0 ? kNonZero : -kNonZero;
}

Vector3 MathHelper::GetNonZeroVector(Vector3 v) {
  return {GetNonZeroValue(v.x), GetNonZeroValue(v.y), GetNonZeroValue(v.z)};
}

// Scale comes first, then rotation, then the move: (1, 0, 0) scaled by 2, turned 90 degrees about
// z and moved by (5, 0, 0) lands on (5, 2, 0).
Vector3 MathHelper::TransformPoint(Vector3 point, engine::Quaternion rotation, Vector3 scale, Vector3 position) {
  return position + rotation * (scale * point);
}

int MathHelper::GetCurveSegmentsCount(const Curve& curve) {
  float sum = LengthSquared(curve.StartTangent - curve.Start) + LengthSquared(curve.Start - curve.End) +
              LengthSquared(curve.StartTangent - curve.End) + LengthSquared(curve.EndTangent - curve.StartTangent);
  // NaN would make the cast undefined; shapes are checked at load, this keeps the maths total.
  if (std::isnan(sum)) return 16;
  // A sum of 40 gives 20 pieces; sums under 32 give 16 and sums over 128 give 64. Clamping before
  // the cast keeps huge sums within int range.
  return static_cast<int>(std::clamp(0.5f * sum, 16.0f, 64.0f));
}

Vector3 MathHelper::CalculateCubicBezierPoint(float t, Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3) {
  return engine::bezier::CubicPoint(t, p0, p1, p2, p3);
}

std::array<Vector2, 2> MathHelper::GetPerpendiculars(Vector2 a, Vector2 b) {
  Vector2 d = a - b;
  float length = glm::length(d);
  Vector2 n = length * Vector2(d.y, -d.x);
  return {a + n, a - n};
}

// The sign of a cross product decides. With b at the origin and a at (1, 0), c at (0, -1) is true
// and (0, 1) false. Swapping a and b flips the side.
bool MathHelper::HalfSpace(Vector2 a, Vector2 b, Vector2 c) {
  return (a.y - b.y) * (c.x - b.x) - (a.x - b.x) * (c.y - b.y) > 0;
}

float MathHelper::NearestPointOnLine(Vector3 linePoint, Vector3 direction, Vector3 point) {
  return glm::dot(point - linePoint, engine::Vec3::Normalized(direction));
}

Vector3 MathHelper::NearestPointOnFiniteLine(Vector3 start, Vector3 end, Vector3 point) {
  Vector3 u = engine::Vec3::Normalized(end - start);
  float length = glm::length(end - start);
  // The clamp keeps the result between the ends: from x 0 to x 10, a point at x 12 yields the end
  // itself.
  float d = std::clamp(glm::dot(point - start, u), 0.0f, length);
  return start + u * d;
}

}  // namespace game::Scriblane
