#include "drawing/curve_tracing/TracingShape.h"

#include "engine/core/json.h"
#include "engine/core/resources.h"

namespace game::Scriblane {

namespace {
bool ToPoint(const std::vector<float>& v, engine::Vector3& out) {
  if (v.size() < 2) return false;
  out = {v[0], v[1], v.size() > 2 ? v[2] : 0.0f};
  return true;
}
}  // namespace

bool TracingShape::Load(std::string_view name, TracingShape& out) {
  std::string path = "CurveTracing/Shapes/" + std::string(name);
  auto text = engine::Resources::LoadText(path);
  if (!text) {
    engine::log::Error("Tracing shape '" + std::string(name) + "' not found");
    return false;
  }
  try {
    out = engine::json::FromJson<TracingShape>(*text);
  } catch (const engine::json::ParseError& e) {
    engine::log::Error("Tracing shape '" + std::string(name) + "' is not readable: " + e.what());
    return false;
  }
  return true;
}

int TracingShape::Build(GeometryContainer& container) const {
  int added = 0;
  for (size_t i = 0; i < Segments.size(); ++i) {
    const TracingShapeSegment& s = Segments[i];
    engine::Vector3 start, end;
    bool ok = ToPoint(s.Start, start);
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
      if (!ToPoint(s.StartTangent, c->StartTangent) || !ToPoint(s.EndTangent, c->EndTangent)) {
        c->StartTangent = start;
        c->EndTangent = end;
      }
      g = c;
    }
    if (!g) {
      engine::log::Warning("Tracing shape '" + Name + "': segment " + std::to_string(i) + " skipped");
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
