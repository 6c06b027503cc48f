#pragma once
// "Scratch and See": food hidden under a silver cover, scratched away with a finger.
#include "engine/core/scene.h"

namespace game {
void BuildFoodScratchScene(engine::Scene&);
}  // namespace game
