/*
 * Samples the spline's world path at even steps within each segment and replaces the line's points
 * with the result; the LineRenderer must be on the same object.
 */
#include "templates/fishing/SplineLineRenderer.h"

#include <algorithm>
#include <vector>

namespace game::MavoBase::GameTemplates::FishingGame {

using namespace engine;

void SplineLineRenderer::Awake() { _line = GetComponent<LineRenderer>(); }

void SplineLineRenderer::Refresh() {
  LineRenderer* line = _line.get();
  if (!line || !spline) return;
  line->useWorldSpace = true;
  const splines::CatmullRomPath& path = spline->WorldPath();
  std::vector<Vector3> points;
  const int segments = path.segmentCount();
  if (segments <= 0) {
    if (!path.points().empty()) points.push_back(path.points().front());
    line->SetPositions(points);
    return;
  }
  const int per = std::max(1, pointsPerSegment);
  points.reserve(static_cast<size_t>(segments * per + 1));
  // Each segment leaves out its end, which the next one begins with, so joints are not doubled.
  // Three segments of 12 give 36 points, and the final end makes 37.
  for (int s = 0; s < segments; ++s)
    for (int k = 0; k < per; ++k) points.push_back(path.SegmentPoint(s, static_cast<float>(k) / static_cast<float>(per)));
  points.push_back(path.SegmentPoint(segments - 1, 1.0f));
  line->SetPositions(points);
}

}  // namespace game::MavoBase::GameTemplates::FishingGame
