/*
 * Turns presses, moves and releases of the pointer into a stroke, using the drawing steps of
 * SwipeStroke. A press starts the stroke, holding adds points limited by time and distance, and
 * the release hands the points and the line to the game handler.
 */
#include "templates/path_tracing/DrawingSwipeHandler.h"

#include "templates/path_tracing/PathTracingGameHandler.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"

namespace game::MavoBase::GameTemplates::PathTracingGame::Scripts {

using namespace engine;

void DrawingSwipeHandler::Update() {
  if (Input::GetMouseButtonDown(0)) {
    _drawing = true;
    BeginStroke();
    AddPoint(false);
  } else if (_drawing && Input::GetMouseButton(0)) {
    timer += Time::deltaTime();
    // The timer restarts only when a point is added, so after a pause the next point comes as soon
    // as the pointer is far enough away.
    if (timer >= ADD_POINT_INTERVAL && FarFromLast(PointerInWorld(Camera::main()))) {
      AddPoint(false);
      timer = 0;
    }
  } else if (_drawing && !Input::GetMouseButton(0)) {
    _drawing = false;
    // The release point skips both limits. A plain tap thus has two points, press and release, and
    // spawns nothing.
    AddPoint(false);
    if (points.size() > 2)
      if (PathTracingGameHandler* handler = PathTracingGameHandler::Instance())
        handler->SpawnCharacter(points, _currentLineRenderer.get());
  }
}

void DrawingSwipeHandler::AddPoint(bool isTutorial) {
  AppendPoint(isTutorial ? Vector3{0, 0, 0} : PointerInWorld(Camera::main()));
  log::Debug("Point added");
}

}  // namespace game::MavoBase::GameTemplates::PathTracingGame::Scripts
