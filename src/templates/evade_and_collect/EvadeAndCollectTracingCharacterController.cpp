/*
 * Runs one character along one path after another. Initialize puts it on the first point, builds
 * the path and opens the run; Update advances it until the path ends. isInitialized and
 * isEndReached together say whether a run is on, and the controller destroys the line of each run
 * it finishes, stops or replaces.
 */
#include "templates/evade_and_collect/EvadeAndCollectTracingCharacterController.h"

#include "engine/core/time.h"

namespace game::MavoBase::GameTemplates::EvadeAndCollectPathTracingGame::Scripts {

using namespace engine;

void EvadeAndCollectTracingCharacterController::Start() {
  // Initialize may have been here before the engine's own call; a second pass would add the reset
  // listeners twice and could take a scale changed by a run.
  if (_started) return;
  _started = true;
  _initScale = transform()->lossyScale();
  targetScale = _initScale;
  onReachingEnd.AddListener(this, [this] { ResetScale(); });
  onInCorrectPickup.AddListener(this, [this] { ResetScale(); });
}

void EvadeAndCollectTracingCharacterController::Initialize(const std::vector<Vector3>& points, LineRenderer* lineRenderer) {
  // A path can come before the first frame of the character.
  Start();
  // The line of a run cut short would otherwise stay on the screen for good.
  if (_lineRenderer.get() != lineRenderer) RemoveLine();
  // A run cut short never raises the event that resets the scale, so it is put back here.
  transform()->set_localScale(_initScale);
  if (!points.empty()) transform()->set_position(points.front());
  CreatePath(points);
  _lineRenderer = lineRenderer;
  distanceTravelled = 0;
  isInitialized = true;
  isEndReached = false;
  onStartMoving.Invoke();
}

void EvadeAndCollectTracingCharacterController::Update() {
  if (!running()) return;
  const float dt = Time::deltaTime();
  if (Advance(dt)) {
    // Listeners are called while the line still exists and running() is still true.
    onReachingEnd.Invoke();
    RemoveLine();
    isEndReached = true;
    return;
  }
  Orient(dt);
  onMoving.Invoke();
}

void EvadeAndCollectTracingCharacterController::StopTheCharacter() {
  isEndReached = true;
  RemoveLine();
}

void EvadeAndCollectTracingCharacterController::RemoveLine() {
  // The line's whole object goes, not just the renderer; clearing the reference makes a further
  // call do nothing.
  if (LineRenderer* line = _lineRenderer.get()) Destroy(line->gameObject());
  _lineRenderer = nullptr;
}

}  // namespace game::MavoBase::GameTemplates::EvadeAndCollectPathTracingGame::Scripts
