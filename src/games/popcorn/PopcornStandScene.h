#pragma once
// Popcorn Stand: the machine pops the popcorn, the child shovels it with the scoop into the bag.
#include "engine/core/scene.h"

namespace game::PopcornStand {
void BuildPopcornStandScene(engine::Scene&);
}  // namespace game::PopcornStand
