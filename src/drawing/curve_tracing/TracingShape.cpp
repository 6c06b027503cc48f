/*
 * Reads a figure's segments from packaged JSON and builds them as child objects of a geometry
 * container. Load checks the numbers twice, first in the raw JSON and then, through Invalid(), in
 * the filled struct. Build runs Invalid() again, because a shape can also be filled without Load.
 * Both report trouble in the log and by their return value, not by an exception of their own.
 */
#include "drawing/curve_tracing/TracingShape.h"

#include <cmath>

#include "engine/core/json.h"
#include "engine/core/strings.h"
#include "engine/core/resources.h"

namespace game::Scriblane {

namespace {
// Leaves out untouched when there are fewer than two numbers. [3, 4] becomes (3, 4, 0), and
// numbers after the third are ignored.
bool ToPoint(const std::vector<float>& v, engine::Vector3& out) {
  if (v.size() < 2) return false;
  out = {v[0], v[1], v.size() > 2 ? v[2] : 0.0f};
  return true;
}
}  // namespace

// Stops at the first bad coordinate. The limit itself is allowed, and empty point lists pass,
// since Build deals with absent points.
std::string TracingShape::Invalid() const {
  for (size_t i = 0; i < Segments.size(); ++i) {
    const TracingShapeSegment& s = Segments[i];
    for (const auto* points : {&s.Start, &s.End, &s.StartTangent, &s.EndTangent})
      for (float v : *points)
        if (!std::isfinite(v) || std::fabs(v) > kMaxCoordinate)
          return "segment " + std::to_string(i) + " has the coordinate " + engine::ToString(v) + " (beyond " +
                 engine::ToString(kMaxCoordinate) + ")";
  }
  return "";
}

namespace {
// The first number in the file beyond the limit, or empty: coordinates are the only numbers a
// shape file holds, and one too big for a float would not even reach Invalid().
std::string AbsurdNumber(const nlohmann::json& j) {
  if (j.is_number()) {
    // Read as a double so that 1e39, which no float can hold, can still be compared and quoted in
    // the log.
    const double d = j.get<double>();
    return std::isfinite(d) && std::fabs(d) <= TracingShape::kMaxCoordinate ? "" : j.dump();
  }
  // Strings, booleans and nulls hold no coordinates and fall through as acceptable.
  if (j.is_array() || j.is_object())
    for (const auto& e : j)
      if (std::string bad = AbsurdNumber(e); !bad.empty()) return bad;
  return "";
}
}  // namespace

bool TracingShape::Load(std::string_view name, TracingShape& out) {
  std::string path = "CurveTracing/Shapes/" + std::string(name);
  auto text = engine::Resources::LoadText(path);
  if (!text) {
    engine::log::Error("Tracing shape '" + std::string(name) + "' not found");
    return false;
  }
  // Text that does not parse skips this check and is left for FromJson below.
  if (auto doc = nlohmann::json::parse(*text, nullptr, false); !doc.is_discarded()) {
    if (std::string bad = AbsurdNumber(doc); !bad.empty()) {
      engine::log::Error("Tracing shape '" + std::string(name) + "' is refused: it has the coordinate " + bad +
                         " (beyond " + engine::ToString(kMaxCoordinate) + ")");
      out = {};
      return false;
    }
  }
  try {
    out = engine::json::FromJson<TracingShape>(*text);
  } catch (const engine::json::ParseError& e) {
    engine::log::Error("Tracing shape '" + std::string(name) + "' is not readable: " + e.what());
    return false;
  }
  // Huge coordinates overflow the curve maths to infinities and NaN: refused whole, here, once.
  if (std::string why = out.Invalid(); !why.empty()) {
    engine::log::Error("Tracing shape '" + std::string(name) + "' is refused: " + why);
    // Emptied so that a caller who overlooks the false result holds no damaged segments.
    out = {};
    return false;
  }
  return true;
}

int TracingShape::Build(GeometryContainer& container) const {
  int added = 0;
  if (std::string why = Invalid(); !why.empty()) {
    engine::log::Error("Tracing shape '" + Name + "' is refused: " + why);
    container.UpdateSegmentsData = true;
    return 0;
  }
  for (size_t i = 0; i < Segments.size(); ++i) {
    const TracingShapeSegment& s = Segments[i];
    engine::Vector3 start, end;
    bool ok = ToPoint(s.Start, start);
    // This runs before the type is looked at, so a Line or Curve without an End also ends where it
    // starts.
    if (ok && !ToPoint(s.End, end)) end = start;  // a dot may give one point
    Geometry* g = nullptr;
    auto* go = engine::GameObject::Create(Name + " " + std::to_string(i));
    go->transform()->SetParent(container.transform(), false);
    if (ok && s.Type == "Line") {
      g = go->AddComponent<Line>();
    } else if (ok && s.Type == "Dot") {
      g = go->AddComponent<Dot>();
    } else if (ok && s.Type == "Curve") {
      auto* c = go->AddComponent<Curve>();
      // One absent tangent replaces both, because the first ToPoint may already have written
      // StartTangent.
      if (!ToPoint(s.StartTangent, c->StartTangent) || !ToPoint(s.EndTangent, c->EndTangent)) {
        c->StartTangent = start;
        c->EndTangent = end;
      }
      g = c;
    }
    if (!g) {
      engine::log::Warning("Tracing shape '" + Name + "': segment " + std::to_string(i) + " skipped");
      // The object exists before its type is known, so a skipped entry has to remove it again.
      // Names keep the entry's index, so skipping entry 1 leaves 0 and 2.
      engine::Destroy(go);
      continue;
    }
    g->Name = go->name();
    g->Start = start;
    g->End = end;
    g->ShouldContinue = s.ShouldContinue;
    container.Objects.push_back(g);
    ++added;
  }
  container.UpdateSegmentsData = true;
  return added;
}

}  // namespace game::Scriblane
