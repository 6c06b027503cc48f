/*
 * Lays segments end to end as path-length ranges: lengths 2 and 3 give 0 to 2 and 2 to 5.
 */
#include "drawing/curve_tracing/Geometry.h"

namespace game::Scriblane {

std::vector<GeometryRange> MakeRanges(const std::vector<GeometryData>& segments) {
  std::vector<GeometryRange> out;
  out.reserve(segments.size());
  float start = 0;
  for (const GeometryData& d : segments) {
    float length = 0;
    for (size_t i = 1; i < d.Points.size(); ++i) {
      length += engine::Vec2::Distance(engine::Vector2(d.Points[i - 1]), engine::Vector2(d.Points[i]));
    }
    // A segment whose points coincide still gets an entry, with equal Start and End.
    out.push_back({start, start + length, d.Object});
    start += length;
  }
  return out;
}

}  // namespace game::Scriblane
