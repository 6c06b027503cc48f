#pragma once
// "Dot to Dot": three pictures of food drawn by joining numbered dots with a crayon.
#include "engine/core/scene.h"

namespace game {
void BuildFoodDotsScene(engine::Scene&);
}  // namespace game
