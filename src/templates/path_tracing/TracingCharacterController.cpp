/*
 * Puts a character on the first point of a path, builds the path and follows it: each frame Update
 * advances the character and then turns it. Nothing moves before Initialize has run. The frame
 * that reaches the end raises the events, starts the delayed removal and stops all later updates.
 */
#include "templates/path_tracing/TracingCharacterController.h"

#include "templates/path_tracing/PathTracingGameHandler.h"
#include "engine/core/time.h"

namespace game::MavoBase::GameTemplates::PathTracingGame::Scripts {

using namespace engine;

void TracingCharacterController::Initialize(const std::vector<Vector3>& points, LineRenderer* lineRenderer) {
  _pathTracingGameHandler = PathTracingGameHandler::Instance();
  _initScale = transform()->lossyScale();
  targetScale = _initScale;
  if (!points.empty()) transform()->set_position(points.front());
  CreatePath(points);
  _lineRenderer = lineRenderer;
  isInitialized = true;
}

void TracingCharacterController::Update() {
  if (!isInitialized || isEndReached) return;
  const float dt = Time::deltaTime();
  if (Advance(dt)) {
    // Listeners of this event still find isEndReached false; the handler's event below comes after
    // it is set.
    onReachingEnd.Invoke();
    StartCoroutine(RemoveLater());
    isEndReached = true;
    if (PathTracingGameHandler* handler = _pathTracingGameHandler.get()) handler->onCharacterEndReachedEvent.Invoke();
    return;
  }
  Orient(dt);
}

void TracingCharacterController::OnEndAnimation() {
  if (PathTracingGameHandler* handler = _pathTracingGameHandler.get()) handler->PlayOnEndParticleEffect(transform());
}

Routine TracingCharacterController::RemoveLater() {
  co_await WaitForSeconds(RemoveDelay);
  if (LineRenderer* line = _lineRenderer.get()) Destroy(line->gameObject());
  // With a parent, the whole parent object goes, and whatever else hangs under it.
  Transform* parent = transform()->parent();
  Destroy(parent ? parent->gameObject() : gameObject());
}

}  // namespace game::MavoBase::GameTemplates::PathTracingGame::Scripts
