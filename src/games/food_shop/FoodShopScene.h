#pragma once
// "Food Shop": the child pays for a bag of food at the counter, first by card (keying the
// food symbols the terminal shows), then in cash (coins and notes into the till).
#include "engine/core/scene.h"

namespace game {
void BuildFoodShopScene(engine::Scene&);
}  // namespace game
