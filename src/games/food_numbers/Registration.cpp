/*
 * Registers the food numbers scene's builder with the scene manager under "FoodNumbers".
 */
#include "games/food_numbers/FoodNumbersScene.h"
#include "engine/core/scene.h"

namespace game {
void RegisterFoodNumbers() { engine::SceneManager::RegisterScene("FoodNumbers", -1, BuildFoodNumbersScene); }
}  // namespace game
