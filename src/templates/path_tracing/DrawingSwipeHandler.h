#pragma once
// Draws a stroke wherever the primary button or first finger goes on the screen; when it lifts
// and the stroke has more than two points, the scene's PathTracingGameHandler spawns a
// character on it. A shorter stroke stays as it is and starts nothing.
#include "templates/path_tracing/SwipeStroke.h"

namespace game::MavoBase::GameTemplates::PathTracingGame::Scripts {

class DrawingSwipeHandler : public SwipeStroke {
 public:
  void Update() override;
  // Adds the pointer's world position (the origin for a tutorial) and redraws the line.
  void AddPoint(bool isTutorial);
  bool drawing() const { return _drawing; }

 private:
  // Held and released contacts count only after a press this handler saw.
  bool _drawing = false;
};

}  // namespace game::MavoBase::GameTemplates::PathTracingGame::Scripts
