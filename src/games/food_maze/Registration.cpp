/*
 * Registers the food maze scene's builder with the scene manager under "FoodMaze".
 */
#include "games/food_maze/FoodMazeScene.h"
#include "engine/core/scene.h"

namespace game {
void RegisterFoodMaze() { engine::SceneManager::RegisterScene("FoodMaze", -1, BuildFoodMazeScene); }
}  // namespace game
