#pragma once
// The open-ended food games' scenes: the juice bar and the food belt, each one mini-game that
// goes on as long as the child plays.
#include "engine/core/scene.h"

namespace game::OpenEnded {
void BuildJuiceBarScene(engine::Scene&);
void BuildFoodBeltScene(engine::Scene&);
}  // namespace game::OpenEnded
