/*
 * Draws the traced part of a figure for a given progress. Progress becomes a distance along the
 * whole path, which picks a segment, a point in it and a cut between two points. Rebuild then
 * clears the painter and queues every run again from the first segment, so nothing is added
 * incrementally. The current indices must be set before Rebuild, because Flush reads them to turn
 * the brush.
 */
#include "drawing/curve_tracing/TraceFiller.h"

#include <algorithm>
#include <cmath>

namespace game::Scriblane {

using engine::Vector2;
using engine::Vector3;

namespace {
const std::vector<GeometryData> kNoSegments;
}

const std::vector<GeometryData>& TraceFiller::Segments() const {
  return GeometryContainer ? GeometryContainer->SegmentsData : kNoSegments;
}

Vector3 TraceFiller::CurrentPoint() const {
  const auto& p = Segments()[geometryIndex].Points;
  return p[std::clamp(pointIndex, 0, static_cast<int>(p.size()) - 1)];
}

// At a segment's end this takes the next segment's second point, since its first may coincide with
// the current one and give no direction.
Vector3 TraceFiller::NextPoint() const {
  const auto& p = Segments()[geometryIndex].Points;
  if (pointIndex + 1 < static_cast<int>(p.size())) return p[pointIndex + 1];
  if (geometryIndex < LastGeometryIndex() && Segments()[geometryIndex + 1].Points.size() > 1) {
    return Segments()[geometryIndex + 1].Points[1];
  }
  return p.back();
}

void TraceFiller::Init() {
  geometryRanges = MakeRanges(Segments());
  inited = true;
}

void TraceFiller::UpdateProgress(float progress) {
  int g = 0, p = 0;
  UpdateProgress(progress, g, p);
}

void TraceFiller::UpdateProgress(float progress, int& geometry, int& point) {
  // Only a changed segment count is noticed here; after points move with the count unchanged, Init
  // must be called.
  if (!inited || geometryRanges.size() != Segments().size()) Init();
  if (geometryRanges.empty()) return;
  float target = std::clamp(progress, 0.0f, 1.0f) * geometryRanges.back().End;
  // The ranges are half-open, so full progress matches none and falls back to the last segment.
  // With ranges 0 to 2 and 2 to 5, progress 0.4 gives target 2 and picks the second.
  int s = static_cast<int>(geometryRanges.size()) - 1;
  for (int i = 0; i < static_cast<int>(geometryRanges.size()); ++i) {
    if (geometryRanges[i].Start <= target && target < geometryRanges[i].End) {
      s = i;
      break;
    }
  }
  const auto& pts = Segments()[s].Points;
  int k = 0;
  // Nothing reached (progress 0): no cut, so a lone first point draws nothing.
  std::optional<Vector3> cut;
  float f = geometryRanges[s].Start;
  for (int j = 0; j + 1 < static_cast<int>(pts.size()); ++j) {
    float g = engine::Vec2::Distance(Vector2(pts[j]), Vector2(pts[j + 1]));
    // For pieces of length 2 and 3 from distance 0, target 3 cuts the second a third of the way
    // along. There is no break, so if two pieces match within Eps the later one wins.
    if (target > f && target - Eps <= f + g) {
      float u = g > 0 ? std::min((target - f) / g, 1.0f) : 1.0f;
      cut = pts[j] + (pts[j + 1] - pts[j]) * u;
      k = j;
    }
    f += g;
  }
  geometryIndex = geometry = s;
  pointIndex = point = k;
  Rebuild(s, k, cut);
}

// Shows all earlier segments whole and only the first point of this one.
void TraceFiller::UpdateGeometryProgress(int geometry) {
  if (geometry < 0 || geometry > LastGeometryIndex()) return;
  geometryIndex = geometry;
  pointIndex = 0;
  Rebuild(geometry, 0, std::nullopt);
}

void TraceFiller::Rebuild(int segment, int lastPoint, std::optional<Vector3> cut) {
  if (!TracePainter) return;
  TracePainter->Clear();
  std::vector<Vector2> run;
  for (int i = 0; i <= segment; ++i) {
    const GeometryData& d = Segments()[i];
    // A segment that does not continue the previous one starts a new run, so no stroke is drawn
    // across the gap.
    if (!d.Object || !d.Object->ShouldContinue) {
      Flush(run);
      run.clear();
    }
    int upTo = i < segment ? static_cast<int>(d.Points.size()) - 1 : lastPoint;
    for (int j = 0; j <= upTo && j < static_cast<int>(d.Points.size()); ++j) run.emplace_back(d.Points[j]);
    if (i == segment && cut) run.emplace_back(*cut);
  }
  Flush(run);
}

void TraceFiller::Flush(std::vector<Vector2>& run) {
  if (run.empty() || !TracePainter || !TracePainter->BrushObject) return;
  engine::Transform* brush = TracePainter->BrushObject.get();
  // Runs are flushed in path order, so the brush ends at the tip of the last one. Its depth is
  // kept.
  brush->set_position({run.back().x, run.back().y, brush->position().z});
  if (TracePainter->SetBrushAngleFollowPath()) {
    Vector3 cur = CurrentPoint(), next = NextPoint();
    // The angle points from the next point back to the current one: moving right gives 180 degrees
    // before the offset.
    float angle = std::atan2(cur.y - next.y, cur.x - next.x) * engine::Mathf::Rad2Deg + TracePainter->BrushAngleOffset();
    Vector3 e = brush->localEulerAngles();
    brush->set_localEulerAngles({e.x, e.y, angle});
  }
  TracePainter->AddToRenderQueue(run);
}

}  // namespace game::Scriblane
