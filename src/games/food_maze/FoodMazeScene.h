#pragma once
// "Food Maze": three mazes; the child draws the chef's way to the food, and the chef walks it.
#include "engine/core/scene.h"

namespace game {
void BuildFoodMazeScene(engine::Scene&);
}  // namespace game
