/*
 * Watches the canvas scale and the figure's world position, and lays the figure out again when
 * either differs from the remembered value. The segments hold world points, so they go stale when
 * the figure moves.
 */
#include "drawing/curve_tracing/TraceCanvasScaler.h"

namespace game::Scriblane {

// Forgetting both values makes the next frame lay the figure out again.
void TraceCanvasScaler::OnEnable() {
  previousCanvasScale = {0, 0, 0};
  previousGeometryPosition = {0, 0, 0};
}

void TraceCanvasScaler::OnDisable() { OnEnable(); }

void TraceCanvasScaler::Update() {
  if (!Canvas || !Container) return;
  if (Canvas->transform()->localScale() != previousCanvasScale ||
      Container->transform()->position() != previousGeometryPosition) {
    UpdateScaler();
  }
}

void TraceCanvasScaler::UpdateScaler() {
  if (!Canvas || !Container) return;
  previousCanvasScale = Canvas->transform()->localScale();
  previousGeometryPosition = Container->transform()->position();
  // A canvas scale of 0.01 with 100 pixels per unit gives a scale of 1.
  transform()->set_localScale(previousCanvasScale * PixelsPerUnit);
  // The points must be rebuilt before the filler's Init, which measures its ranges from them.
  Container->UpdateSegments();
  if (Filler) {
    Filler->Init();
  } else {
    engine::log::Warning("Can't find TraceFiller Component!");
  }
  if (Input) {
    Input->SetBrushPosition();
  } else {
    engine::log::Warning("Can't find TraceInput Component!");
  }
}

}  // namespace game::Scriblane
