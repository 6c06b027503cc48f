/*
 * Turns a figure's segments into world-space point lists, either on the next Update after the flag
 * is raised or at once through UpdateSegments. Null references and segments of type None yield no
 * entry, so an index into SegmentsData can differ from the one in Objects.
 */
#include "drawing/curve_tracing/GeometryContainer.h"

#include "drawing/curve_tracing/MathHelper.h"
#include "engine/kits/bezier/bezier.h"

namespace game::Scriblane {

void GeometryContainer::Awake() { UpdateSegmentsData = true; }

void GeometryContainer::Update() {
  if (!UpdateSegmentsData) return;
  UpdateSegmentsData = false;
  UpdateSegments();
}

void GeometryContainer::UpdateSegments() {
  engine::Transform* t = transform();
  engine::Quaternion r = t->rotation();
  engine::Vector3 s = MathHelper::GetNonZeroVector(t->localScale());
  engine::Vector3 p = t->position();
  auto map = [&](engine::Vector3 q) { return MathHelper::TransformPoint(q, r, s, p); };

  std::vector<GeometryData> data;
  for (const engine::Ref<Geometry>& ref : Objects) {
    Geometry* g = ref.get();
    if (!g) continue;
    switch (g->CurveType()) {
      case Geometry::Type::Curve: {
        auto* c = static_cast<Curve*>(g);
        // The count comes from the unmapped local points, so resizing the figure does not change
        // how finely a curve is cut.
        int pieces = MathHelper::GetCurveSegmentsCount(*c);
        data.push_back({ref, engine::bezier::SampleCubic(map(c->Start), map(c->StartTangent), map(c->EndTangent),
                                                         map(c->End), pieces)});
        break;
      }
      case Geometry::Type::Line:
      case Geometry::Type::Dot:
        data.push_back({ref, {map(g->Start), map(g->End)}});
        break;
      case Geometry::Type::None:
        break;
    }
  }
  // The new list replaces the old one whole, so ranges measured from the old points must be made
  // again.
  SegmentsData = std::move(data);
}

}  // namespace game::Scriblane
