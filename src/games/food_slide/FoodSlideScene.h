#pragma once
// "Slide Puzzle": three pictures of food cut into three strips each, put back in order.
#include "engine/core/scene.h"

namespace game {
void BuildFoodSlideScene(engine::Scene&);
}  // namespace game
