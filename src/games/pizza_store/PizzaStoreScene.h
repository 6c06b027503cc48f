#pragma once
// Make a Pizza: spread the sauce, grate the cheese, put the toppings on, and see it served.
#include "engine/core/scene.h"

namespace game::PizzaStore {
void BuildPizzaMakerScene(engine::Scene&);
}  // namespace game::PizzaStore
