#pragma once
// "Pop the Food": three rounds of tapping drifting foods until they burst.
#include "engine/core/scene.h"

namespace game {
void BuildFoodPopScene(engine::Scene&);
}  // namespace game
