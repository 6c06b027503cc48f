#pragma once
#include "engine/core/scene.h"

namespace game {
// The lasagna: six layers, a cheese picked for each, then the dish cut in three.
void BuildLasagnaScene(engine::Scene&);
}  // namespace game
