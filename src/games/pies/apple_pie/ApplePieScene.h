#pragma once
// The apple pie's sequence scene: the blueberry pie's dough and pan steps, its own filling and
// pan step, the blueberry pie's assembly and baking without the filling, and the served pie.
#include "engine/core/scene.h"

namespace game {
void BuildApplePieScene(engine::Scene&);
}  // namespace game
