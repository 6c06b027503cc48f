#pragma once
// One traceable figure: its segments in tracing order, turned into world point lists.
#include <vector>

#include "drawing/curve_tracing/Geometry.h"

namespace game::Scriblane {

class GeometryContainer : public engine::Behaviour {
 public:
  std::vector<engine::Ref<Geometry>> Objects;
  std::vector<GeometryData> SegmentsData;
  // Rebuild on the next frame.
  bool UpdateSegmentsData = true;

  // Rebuilds SegmentsData now from the segments and this object's current placement.
  void UpdateSegments();

 protected:
  void Awake() override;
  void Update() override;
};

}  // namespace game::Scriblane
