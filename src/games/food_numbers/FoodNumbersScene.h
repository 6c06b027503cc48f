#pragma once
// "Colour by Number": an ice cream and a cupcake whose numbered areas take their colours.
#include "engine/core/scene.h"

namespace game {
void BuildFoodNumbersScene(engine::Scene&);
}  // namespace game
