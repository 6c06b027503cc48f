#pragma once
// The segments of a traceable figure (lines, cubic curves, dots) and the data made from them.
#include <string>
#include <vector>

#include "engine/core/core.h"

namespace game::Scriblane {

// One segment of a figure; coordinates are local to the figure's container.
class Geometry : public engine::Behaviour {
 public:
  enum class Type { None = 0, Line = 1, Curve = 2, Dot = 3 };

  std::string Name;
  // Tracing goes on into this segment from the previous one without lifting the finger.
  bool ShouldContinue = false;
  engine::Vector3 Start{-1, 0, 0};
  engine::Vector3 End{1, 0, 0};

  virtual Type CurveType() const { return Type::None; }
};

// A straight segment.
class Line : public Geometry {
 public:
  Type CurveType() const override { return Type::Line; }
};

// A cubic Bezier segment; the tangents are the inner control points as positions.
class Curve : public Geometry {
 public:
  engine::Vector3 StartTangent{0, -1, 0};
  engine::Vector3 EndTangent{0, 1, 0};
  Type CurveType() const override { return Type::Curve; }
};

// A spot completed by one tap.
class Dot : public Geometry {
 public:
  Type CurveType() const override { return Type::Dot; }
};

// A segment turned into world points (at least two).
struct GeometryData {
  engine::Ref<Geometry> Object;
  std::vector<engine::Vector3> Points;
};

// Where a segment lies along the figure's path, in world units from its beginning.
struct GeometryRange {
  float Start = 0;
  float End = 0;
  engine::Ref<::game::Scriblane::Geometry> Geometry;
};

// Path-length ranges of the segments in order (plane distances between points).
std::vector<GeometryRange> MakeRanges(const std::vector<GeometryData>& segments);

}  // namespace game::Scriblane
