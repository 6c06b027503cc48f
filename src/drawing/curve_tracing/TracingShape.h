#pragma once
// Traceable figures packaged as data under Resources/CurveTracing/Shapes: letters and food
// outlines, built into a figure container's segments.
#include <string>
#include <string_view>
#include <vector>

#include "drawing/curve_tracing/GeometryContainer.h"

namespace game::Scriblane {

// One segment as written in a shape file ("Line", "Curve" or "Dot"; points as [x, y]).
struct TracingShapeSegment {
  std::string Type;
  std::vector<float> Start, End, StartTangent, EndTangent;
  bool ShouldContinue = false;
  void JsonFields(auto& f) {
    f("Type", Type)("Start", Start)("End", End)("StartTangent", StartTangent)("EndTangent", EndTangent)(
        "ShouldContinue", ShouldContinue);
  }
};

// A whole figure as written in a shape file.
struct TracingShape {
  std::string Name;
  std::vector<TracingShapeSegment> Segments;
  void JsonFields(auto& f) { f("Name", Name)("Segments", Segments); }

  // No figure reaches this far from its centre; a larger or non-finite coordinate is damage.
  static constexpr float kMaxCoordinate = 10000;
  // Why the shape cannot be used (a non-finite or absurd coordinate), or empty.
  std::string Invalid() const;
  // The packaged shape "CurveTracing/Shapes/<name>"; false (and one log line) when it is missing,
  // unreadable or refused by Invalid().
  static bool Load(std::string_view name, TracingShape& out);
  // Adds one child segment per usable entry to the container, in order; entries of an unknown
  // type or without their points are skipped with a log line, and a shape Invalid() refuses adds
  // nothing (one log line). Returns the segments added.
  int Build(GeometryContainer& container) const;
};

}  // namespace game::Scriblane
