#pragma once
// Plane geometry shared by the tracing input, the filler and the figure container.
#include <array>

#include "drawing/curve_tracing/Geometry.h"
#include "engine/core/math.h"

namespace game::Scriblane {

class MathHelper {
 public:
  static float GetNonZeroValue(float x);
  static engine::Vector3 GetNonZeroVector(engine::Vector3 v);
  static engine::Vector3 TransformPoint(engine::Vector3 point, engine::Quaternion rotation, engine::Vector3 scale,
                                        engine::Vector3 position);
  // 16..64 pieces, more for a curve whose control points lie far apart.
  static int GetCurveSegmentsCount(const Curve& curve);
  static engine::Vector3 CalculateCubicBezierPoint(float t, engine::Vector3 p0, engine::Vector3 p1,
                                                   engine::Vector3 p2, engine::Vector3 p3);
  // Two points on the line through a perpendicular to (a - b).
  static std::array<engine::Vector2, 2> GetPerpendiculars(engine::Vector2 a, engine::Vector2 b);
  // c lies strictly on one fixed side of the line from b to a.
  static bool HalfSpace(engine::Vector2 a, engine::Vector2 b, engine::Vector2 c);
  // Signed distance along the line of the point's projection.
  static float NearestPointOnLine(engine::Vector3 linePoint, engine::Vector3 direction, engine::Vector3 point);
  static engine::Vector3 NearestPointOnFiniteLine(engine::Vector3 start, engine::Vector3 end, engine::Vector3 point);
};

}  // namespace game::Scriblane
