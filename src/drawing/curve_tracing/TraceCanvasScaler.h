#pragma once
// Keeps a figure laid out on a UI canvas at the canvas's scale.
#include "drawing/curve_tracing/GeometryContainer.h"
#include "drawing/curve_tracing/TraceFiller.h"
#include "drawing/curve_tracing/TraceInput.h"
#include "engine/ui/canvas.h"

namespace game::Scriblane {

class TraceCanvasScaler : public engine::Behaviour {
 public:
  engine::Ref<engine::Canvas> Canvas;
  engine::Ref<GeometryContainer> Container;
  engine::Ref<TraceInput> Input;
  engine::Ref<TraceFiller> Filler;
  float PixelsPerUnit = 100;

  void UpdateScaler();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  engine::Vector3 previousCanvasScale{0, 0, 0};
  engine::Vector3 previousGeometryPosition{0, 0, 0};
};

}  // namespace game::Scriblane
