#pragma once
#include "engine/core/scene.h"

namespace game {
// The app-wide objects of the first scene: the plugin object with its audio handler and two
// sources (music, effects), the back navigator and the touch blocker.
void BuildAppServices(engine::Scene& scene);
}  // namespace game
