#pragma once
// "Burger Stack": a burger, then a sandwich, built from the pieces the child catches.
#include "engine/core/scene.h"

namespace game {
void BuildBurgerStackScene(engine::Scene&);
}  // namespace game
