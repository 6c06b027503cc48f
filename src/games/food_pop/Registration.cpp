/*
 * Registers the food-popping scene builder with the scene manager as "FoodPop".
 */
#include "games/food_pop/FoodPopScene.h"
#include "engine/core/scene.h"

namespace game {
void RegisterFoodPop() { engine::SceneManager::RegisterScene("FoodPop", -1, BuildFoodPopScene); }
}  // namespace game
