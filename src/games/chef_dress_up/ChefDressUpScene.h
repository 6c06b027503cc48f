#pragma once
// "Dress the Chef": a little cook is dressed for the kitchen, hat, jacket, trousers and clogs.
#include "engine/core/scene.h"

namespace game {
void BuildChefDressUpScene(engine::Scene&);
}  // namespace game
