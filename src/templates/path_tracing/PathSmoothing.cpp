/*
 * Resamples a stroke's raw points into a denser, rounded curve by blending four neighbouring
 * control points for each sample.
 */
#include "templates/path_tracing/PathSmoothing.h"

#include <algorithm>
#include <cmath>

namespace game::MavoBase::GameTemplates::PathTracingGame::Scripts {

using engine::Vector3;

std::vector<Vector3> SmoothStroke(const std::vector<Vector3>& points, int samplesPerPoint) {
  const int n = static_cast<int>(points.size());
  if (n < 2) return points;
  std::vector<Vector3> c;
  c.reserve(static_cast<size_t>(n) + 2);
  const bool closed = points.front() == points.back();
  // Each section needs a neighbour on both sides, so c has n + 2 entries. An open stroke starting
  // at 1 and 3 gets -1 in front; a closed one takes the point before its repeated end.
  c.push_back(closed ? points[static_cast<size_t>(n - 2)] : points[0] + (points[0] - points[1]));
  c.insert(c.end(), points.begin(), points.end());
  c.push_back(closed ? points[1] : points[static_cast<size_t>(n - 1)] + (points[static_cast<size_t>(n - 1)] - points[static_cast<size_t>(n - 2)]));

  // Three points at 8 samples give 40 points over 2 sections, so 20 for each section.
  const int total = std::max(1, samplesPerPoint) * (n + 2);
  const float sections = static_cast<float>(n - 1);
  std::vector<Vector3> out;
  out.reserve(static_cast<size_t>(total));
  // Starting at 1 leaves out the first raw point itself and lets t reach exactly 1 at the end.
  for (int k = 1; k <= total; ++k) {
    const float t = static_cast<float>(k) / static_cast<float>(total);
    // At t = 1 the floor gives n - 1, one section too many. The cap holds it at n - 2 with u = 1,
    // which lands on the last raw point and keeps s + 3 inside c.
    const int s = std::min(static_cast<int>(std::floor(t * sections)), n - 2);
    const float u = t * sections - static_cast<float>(s);
    const Vector3 a = c[static_cast<size_t>(s)], b = c[static_cast<size_t>(s) + 1], cc = c[static_cast<size_t>(s) + 2],
                  d = c[static_cast<size_t>(s) + 3];
    out.push_back(0.5f * ((-a + 3.0f * b - 3.0f * cc + d) * (u * u * u) + (2.0f * a - 5.0f * b + 4.0f * cc - d) * (u * u) +
                          (-a + cc) * u + 2.0f * b));
  }
  return out;
}

}  // namespace game::MavoBase::GameTemplates::PathTracingGame::Scripts
