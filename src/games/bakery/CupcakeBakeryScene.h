#pragma once
// Cupcake Bakery: the ingredients into the bowl, the batter whisked, the cupcake decorated and
// iced with a traced heart.
#include "engine/core/scene.h"

namespace game::CupcakeBakery {
void BuildCupcakeBakeryScene(engine::Scene&);
}  // namespace game::CupcakeBakery
