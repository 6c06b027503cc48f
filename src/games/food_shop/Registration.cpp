/*
 * Registers the food shop's builder under the scene name "FoodShop".
 */
#include "games/food_shop/FoodShopScene.h"
#include "engine/core/scene.h"

namespace game {
void RegisterFoodShop() { engine::SceneManager::RegisterScene("FoodShop", -1, BuildFoodShopScene); }
}  // namespace game
