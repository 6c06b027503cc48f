#pragma once
#include "engine/core/scene.h"

namespace game {
// Sugar candy sticks: the picks, four sticks filled with candies, and the finished sticks shown.
void BuildSugarCandyScene(engine::Scene&);
// The stick template the candy step fills.
engine::GameObject* BuildSugarCandyStick();
}  // namespace game
