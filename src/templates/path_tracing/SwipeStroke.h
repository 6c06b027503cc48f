#pragma once
// What the draw-a-path games share about a stroke: each stroke is a new copy of a line template
// with its own copy of the line material (so each line has its own tiling and fill), its raw
// points (z 0), the smoothed curve drawn through them and the drawn length, which sets how many
// times the line's texture repeats.
#include <memory>
#include <vector>

#include "engine/core/core.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"

namespace game::MavoBase::GameTemplates::PathTracingGame::Scripts {

class SwipeStroke : public engine::Behaviour {
 public:
  static constexpr float ADD_POINT_INTERVAL = 0.05f;
  static constexpr float MIN_DISTANCE_TO_ADD_POINT = 0.1f;
  static constexpr float TILING_PER_UNIT_DISTANCE = 2.0f;

  // Scene data: the object carrying a line renderer (copied for every stroke), where the copies
  // go, and the material every copy gets its own copy of.
  engine::Prefab _lineRendererTemplate;
  engine::Ref<engine::Transform> _lineRendererParent;
  std::shared_ptr<engine::Material> _referenceMaterial;

  engine::Ref<engine::LineRenderer> _currentLineRenderer;
  std::vector<engine::Vector3> points;
  float timer = 0;
  float totalDistance = 0;

  engine::LineRenderer* currentLine() const { return _currentLineRenderer.get(); }

 protected:
  // A new line copy with its own material; the stroke's points and length start over.
  void BeginStroke();
  // Appends (x, y, 0), redraws the smoothed line and sets its tiling from the drawn length.
  void AppendPoint(engine::Vector3 p);
  // Whether `p` is more than MIN_DISTANCE_TO_ADD_POINT from the last point, in x and y.
  bool FarFromLast(engine::Vector3 p) const;
  // The pointer in the world through `camera` (z 0); the origin without a camera.
  static engine::Vector3 PointerInWorld(const engine::Camera* camera);
};

}  // namespace game::MavoBase::GameTemplates::PathTracingGame::Scripts
