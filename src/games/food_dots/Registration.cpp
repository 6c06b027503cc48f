/*
 * Registers the food dot-to-dot builder with the SceneManager under "FoodDots".
 */
#include "games/food_dots/FoodDotsScene.h"
#include "engine/core/scene.h"

namespace game {
void RegisterFoodDots() { engine::SceneManager::RegisterScene("FoodDots", -1, BuildFoodDotsScene); }
}  // namespace game
