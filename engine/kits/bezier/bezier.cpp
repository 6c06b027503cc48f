/*
 * Evaluates cubic Bezier curves and samples them at even steps of t, which are not even steps of
 * length.
 */
#include "engine/kits/bezier/bezier.h"

namespace engine::bezier {

// Bernstein weights, summing to 1: at t = 0.5 they are 1/8, 3/8, 3/8 and 1/8.
Vector3 CubicPoint(float t, Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3) {
  float u = 1.0f - t;
  return u * u * u * p0 + 3.0f * u * u * t * p1 + 3.0f * u * t * t * p2 + t * t * t * p3;
}

std::vector<Vector3> SampleCubic(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, int pieces) {
  if (pieces < 1) pieces = 1;
  std::vector<Vector3> out;
  out.reserve(static_cast<size_t>(pieces) + 1);
  for (int i = 0; i <= pieces; ++i) {
    out.push_back(CubicPoint(static_cast<float>(i) / static_cast<float>(pieces), p0, p1, p2, p3));
  }
  // Rounding must not move the ends: neighbouring segments join there.
  out.front() = p0;
  out.back() = p3;
  return out;
}

}  // namespace engine::bezier
