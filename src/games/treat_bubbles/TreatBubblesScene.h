#pragma once
// "Treat Bubbles": two rounds of popping bubbles with treats inside that drift about the kitchen.
#include "engine/core/scene.h"

namespace game {
void BuildTreatBubblesScene(engine::Scene&);
}  // namespace game
