#pragma once
// "Food Memory": three rounds of turning cards two at a time to find the pairs of foods.
#include "engine/core/scene.h"

namespace game {
void BuildFoodMemoryScene(engine::Scene&);
}  // namespace game
