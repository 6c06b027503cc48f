#pragma once
// "Spot the Difference": two tables of food side by side, a few things changed on the right.
#include "engine/core/scene.h"

namespace game {
void BuildFoodDifferencesScene(engine::Scene&);
}  // namespace game
