/*
 * Registers the spot-the-difference build function under the scene name "FoodDifferences".
 */
#include "games/food_differences/FoodDifferencesScene.h"
#include "engine/core/scene.h"

namespace game {
void RegisterFoodDifferences() { engine::SceneManager::RegisterScene("FoodDifferences", -1, BuildFoodDifferencesScene); }
}  // namespace game
