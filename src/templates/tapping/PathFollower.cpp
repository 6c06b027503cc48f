/*
 * Gives the follower's spline controller a path and a random speed; without a controller it logs a
 * warning and changes nothing.
 */
#include "templates/tapping/PathFollower.h"

#include "engine/core/log.h"
#include "engine/core/random.h"

namespace game::MavoBase::GameTemplates::TappingGame::Scripts {

void PathFollower::SetUpTheFollower(engine::splines::Spline* splineToAttach) {
  engine::splines::SplineController* controller = spline.get();
  if (!controller) {
    engine::log::Warning("PathFollower on " + gameObject()->name() + " has no spline controller");
    return;
  }
  // The path can be null: the handler passes null when it has no curves.
  controller->set_spline(splineToAttach);
  controller->speed = engine::Random::Range(6.0f, 10.0f);
}

}  // namespace game::MavoBase::GameTemplates::TappingGame::Scripts
