/*
 * Registers the scratch card scene builder with the scene manager as "FoodScratch".
 */
#include "games/food_scratch/FoodScratchScene.h"
#include "engine/core/scene.h"

namespace game {
void RegisterFoodScratch() { engine::SceneManager::RegisterScene("FoodScratch", -1, BuildFoodScratchScene); }
}  // namespace game
