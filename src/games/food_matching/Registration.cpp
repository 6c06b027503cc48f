/*
 * Registers the food matching scene's builder with the scene manager under "FoodMatching".
 */
#include "games/food_matching/FoodMatchingScene.h"
#include "engine/core/scene.h"

namespace game {
void RegisterFoodMatching() { engine::SceneManager::RegisterScene("FoodMatching", -1, BuildFoodMatchingScene); }
}  // namespace game
