#pragma once
// Cubic Bezier curves given by their four control points (the two inner ones as positions).
#include <vector>

#include "engine/core/math.h"

namespace engine::bezier {

// The point at parameter t (0 = p0, 1 = p3).
Vector3 CubicPoint(float t, Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3);

// pieces + 1 points at t = i / pieces, the first exactly p0 and the last exactly p3.
// Fewer than one piece gives one piece.
std::vector<Vector3> SampleCubic(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, int pieces);

}  // namespace engine::bezier
