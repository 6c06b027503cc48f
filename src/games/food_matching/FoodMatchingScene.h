#pragma once
// "Match the Food": three rounds of joining picture boxes with lines.
#include "engine/core/scene.h"

namespace game {
void BuildFoodMatchingScene(engine::Scene&);
}  // namespace game
