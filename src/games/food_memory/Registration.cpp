/*
 * Registers the food memory scene's builder with the scene manager under "FoodMemory".
 */
#include "games/food_memory/FoodMemoryScene.h"
#include "engine/core/scene.h"

namespace game {
void RegisterFoodMemory() { engine::SceneManager::RegisterScene("FoodMemory", -1, BuildFoodMemoryScene); }
}  // namespace game
