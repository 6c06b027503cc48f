/*
 * Builds a stroke point by point and keeps its line up to date. BeginStroke has to come first: it
 * sets up the line and empties the points and length that AppendPoint then extends. Derived
 * classes decide when to add a point, with FarFromLast and PointerInWorld to help them.
 */
#include "templates/path_tracing/SwipeStroke.h"

#include "templates/path_tracing/PathSmoothing.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/render/effect_materials.h"

namespace game::MavoBase::GameTemplates::PathTracingGame::Scripts {

using namespace engine;

namespace {
float PlanarDistance(Vector3 a, Vector3 b) { return glm::length(Vector2(a.x - b.x, a.y - b.y)); }
}  // namespace

void SwipeStroke::BeginStroke() {
  // Cleared first, so a stroke that gets no line of its own doesn't go on drawing into the former
  // one.
  _currentLineRenderer = nullptr;
  if (_lineRendererTemplate) {
    GameObject* copy = Instantiate(_lineRendererTemplate, _lineRendererParent.get());
    _currentLineRenderer = copy ? copy->GetComponentInChildren<LineRenderer>() : nullptr;
    if (!_currentLineRenderer) log::Warning(gameObject()->name() + ": the line template carries no line renderer");
  } else {
    log::Warning(gameObject()->name() + ": no line template; the stroke is not drawn");
  }
  // Tiling is written to this material with every point, so sharing the reference material would
  // change the other strokes' lines as well.
  if (LineRenderer* line = _currentLineRenderer.get())
    line->set_sharedMaterial(_referenceMaterial ? Material::Copy(*_referenceMaterial) : effects::LineFill());
  totalDistance = 0;
  points.clear();
}

void SwipeStroke::AppendPoint(Vector3 p) {
  points.push_back({p.x, p.y, 0});
  LineRenderer* line = _currentLineRenderer.get();
  // The whole curve is computed anew for each point, because a new point also changes the bend of
  // the section before it.
  if (line) line->SetPositions(SmoothStroke(points));
  // The length is summed over the straight steps between raw points, not along the smoothed curve.
  if (points.size() >= 2) totalDistance += PlanarDistance(points[points.size() - 2], points.back());
  // Repeats grow with the length, 6 for 3 units, so the pattern keeps its spacing instead of
  // stretching.
  if (line)
    if (Material* m = line->sharedMaterial().get()) m->SetFloat(props::kTiling, totalDistance * TILING_PER_UNIT_DISTANCE);
}

// An empty stroke accepts any point; a point at exactly the minimum distance is refused.
bool SwipeStroke::FarFromLast(Vector3 p) const {
  return points.empty() || PlanarDistance(points.back(), p) > MIN_DISTANCE_TO_ADD_POINT;
}

Vector3 SwipeStroke::PointerInWorld(const Camera* camera) {
  if (!camera) return {0, 0, 0};
  Vector3 w = camera->ScreenToWorldPoint(Input::mousePosition());
  return {w.x, w.y, 0};
}

}  // namespace game::MavoBase::GameTemplates::PathTracingGame::Scripts
