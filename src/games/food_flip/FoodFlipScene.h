#pragma once
// "Flip in Time": the chef flips an egg, then a pizza, when the child taps as the arrow passes
// over the green part of the bar.
#include "engine/core/scene.h"

namespace game {
void BuildFoodFlipScene(engine::Scene&);
}  // namespace game
