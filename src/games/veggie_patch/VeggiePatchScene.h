#pragma once
// "Veggie Patch": two rounds of picking vegetables, then fruit, that peek out of the lawn.
#include "engine/core/scene.h"

namespace game {
void BuildVeggiePatchScene(engine::Scene&);
}  // namespace game
