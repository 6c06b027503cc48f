#pragma once
// The part of a travelling object that rides its spline and answers taps. Derived per game.
#include "engine/core/core.h"
#include "engine/kits/splines/splines.h"
#include "engine/render/sprite_renderer.h"

namespace game::MavoBase::GameTemplates::TappingGame::Scripts {

class PathFollower : public engine::Behaviour {
 public:
  // A tap on the follower's picture; `mySpriteRenderer` is the picture tapped.
  virtual void OnTap(engine::SpriteRenderer* mySpriteRenderer) = 0;
  // The controller reached the end of its spline.
  virtual void OnReachedEnd() = 0;

 protected:
  PathFollower() = default;
  // Puts the follower on the spline at a random speed from 6 to 10.
  virtual void SetUpTheFollower(engine::splines::Spline* splineToAttach);

  engine::Ref<engine::splines::SplineController> spline;
};

}  // namespace game::MavoBase::GameTemplates::TappingGame::Scripts
