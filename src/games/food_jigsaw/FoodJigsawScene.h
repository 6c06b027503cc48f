#pragma once
// "Food Jigsaw": a pizza in four pieces that pop in beside the board, then a cake in six that
// slide in from a tray.
#include "engine/core/scene.h"

namespace game {
void BuildFoodJigsawScene(engine::Scene&);
}  // namespace game
