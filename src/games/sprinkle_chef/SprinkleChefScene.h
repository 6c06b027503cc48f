#pragma once
// "Sprinkle Chef": two rounds of tossing sprinkles at treats that float down the candy sky.
#include "engine/core/scene.h"

namespace game {
void BuildSprinkleChefScene(engine::Scene&);
}  // namespace game
