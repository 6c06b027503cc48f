#pragma once
#include "engine/core/scene.h"

namespace game {
// The Halloween pizza: pumpkins, ghosts and bats dragged onto their marked spots.
void BuildHalloweenPizzaScene(engine::Scene&);
}  // namespace game
