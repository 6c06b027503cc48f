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

  // The packaged shape "CurveTracing/Shapes/<name>"; false (and a log line) when it is missing
  // or unreadable.
  static bool Load(std::string_view name, TracingShape& out);
  // Adds one child segment per usable entry to the container, in order; entries of an unknown
  // type or without their points are skipped with a log line. Returns the segments added.
  int Build(GeometryContainer& container) const;
};

}  // namespace game::Scriblane
