#pragma once
// What the draw-a-path characters share: a smooth path through a stroke's raw points, walked at
// a steady speed, the stroke's line filling behind the character, and the character turned to
// its heading (or mirrored, never upside down).
#include <vector>

#include "engine/core/core.h"
#include "engine/kits/splines/splines.h"
#include "engine/render/line_renderer.h"

namespace game::MavoBase::GameTemplates::PathTracingGame::Scripts {

enum class RotationType { NoRotation = 0, RotateWithPath = 1, LimitedRotation = 2 };

class PathFollower : public engine::Behaviour {
 public:
  // Units per second (scene data).
  float speed = 1;
  RotationType rotationType = RotationType::NoRotation;
  float scaleSpeed = 5;
  float distanceTravelled = 0;
  bool isInitialized = false;
  bool isEndReached = false;
  float totalDistance = 0;
  engine::Ref<engine::LineRenderer> _lineRenderer;
  float angle = 0;
  engine::Vector3 direction{0, 0, 0};
  engine::Vector3 _initScale{1, 1, 1};
  engine::Vector3 targetScale{1, 1, 1};

  // A new path through `points` (open); its length becomes totalDistance.
  void CreatePath(const std::vector<engine::Vector3>& points);
  const engine::splines::CatmullRomPath& path() const { return _pathHolder; }
  // Every axis of the local scale gets the size of that axis of the scale taken at start, keeping
  // its sign (a mirrored character stays mirrored).
  void ResetScale();

 protected:
  // Moves on by speed x dt, places the character on the path (held at its end) and sets the
  // line's fill; true once the end is reached.
  bool Advance(float dt);
  // Turns (and mirrors) the character by rotationType for the path's heading here.
  void Orient(float dt);

 private:
  engine::splines::CatmullRomPath _pathHolder;
};

}  // namespace game::MavoBase::GameTemplates::PathTracingGame::Scripts
