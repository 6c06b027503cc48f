/*
 * Makes the "FoodPop" scene loadable by name, with BuildFoodPopScene as its builder.
 */
#include "DarazerIzod/_Games/FoodPop/FoodPopScene.h"
#include "engine/core/scene.h"

namespace game {
void RegisterFoodPop() { engine::SceneManager::RegisterScene("FoodPop", -1, BuildFoodPopScene); }
}  // namespace game
