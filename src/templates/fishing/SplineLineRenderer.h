#pragma once
// Draws a spline into a line renderer: a fixed number of points per segment of its curve, laid
// again whenever asked (a line whose control points move).
#include "engine/core/core.h"
#include "engine/kits/splines/splines.h"
#include "engine/render/line_renderer.h"

namespace game::MavoBase::GameTemplates::FishingGame {

class SplineLineRenderer : public engine::Behaviour {
 public:
  engine::Ref<engine::splines::Spline> spline;
  int pointsPerSegment = 12;

  void Awake() override;
  // The renderer's points become the spline's curve as it stands now (world space).
  void Refresh();
  engine::LineRenderer* lineRenderer() const { return _line.get(); }

 private:
  engine::Ref<engine::LineRenderer> _line;
};

}  // namespace game::MavoBase::GameTemplates::FishingGame
