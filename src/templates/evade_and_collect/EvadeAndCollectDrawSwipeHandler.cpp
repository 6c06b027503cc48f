/*
 * Turns pointer events into a stroke of world points. The press decides _isValidStartPoint, and
 * drag and release do nothing while it is false, so a press away from the character draws nothing.
 */
#include "templates/evade_and_collect/EvadeAndCollectDrawSwipeHandler.h"

#include "templates/evade_and_collect/EvadeAndCollectTracingCharacterController.h"
#include "engine/core/time.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/physics2d.h"

namespace game::MavoBase::GameTemplates::EvadeAndCollectPathTracingGame::Scripts {

using namespace engine;

void EvadeAndCollectDrawSwipeHandler::Start() { _camera = Camera::main(); }

// Uses the current main camera when none is stored, and the origin when there is none at all.
// Depth is dropped so that points lie at z = 0.
Vector3 EvadeAndCollectDrawSwipeHandler::World(const PointerEventData& e) const {
  const Camera* cam = _camera ? _camera.get() : Camera::main();
  if (!cam) return {0, 0, 0};
  const Vector3 w = cam->ScreenToWorldPoint({e.position.x, e.position.y, 0});
  return {w.x, w.y, 0};
}

bool EvadeAndCollectDrawSwipeHandler::CheckAndStartDrawing(Vector3 world) {
  _isValidStartPoint = false;
  for (Collider2D* c : Physics2D::OverlapCircleAll({world.x, world.y}, START_RADIUS))
    if (c && c->GetComponent<EvadeAndCollectTracingCharacterController>()) _isValidStartPoint = true;
  if (!_isValidStartPoint) return false;
  BeginStroke();
  AppendPoint(world);
  return true;
}

void EvadeAndCollectDrawSwipeHandler::OnPointerDown(PointerEventData& e) { CheckAndStartDrawing(World(e)); }

void EvadeAndCollectDrawSwipeHandler::OnDrag(PointerEventData& e) {
  if (!_isValidStartPoint) return;
  timer += Time::deltaTime();
  const Vector3 p = PointerInWorld(Camera::main());
  // The timer is reset only when a point is added, so after a rest the first point far enough away
  // is taken at once.
  if (timer >= ADD_POINT_INTERVAL && FarFromLast(p)) {
    AppendPoint(p);
    timer = 0;
  }
}

void EvadeAndCollectDrawSwipeHandler::OnPointerUp(PointerEventData& e) {
  if (!_isValidStartPoint) return;
  // The release point skips the time and distance tests, so the path ends where the pointer
  // lifted. Press and release give one point each, so at least one drag point is needed to reach
  // three.
  AppendPoint(World(e));
  _isValidStartPoint = false;
  if (points.size() >= 3) PointerUpAction.Invoke(points, _currentLineRenderer.get());
}

}  // namespace game::MavoBase::GameTemplates::EvadeAndCollectPathTracingGame::Scripts
