/*
 * Registers the "Food Jigsaw" builder with the SceneManager under "FoodJigsaw".
 */
#include "games/food_jigsaw/FoodJigsawScene.h"
#include "engine/core/scene.h"

namespace game {
void RegisterFoodJigsaw() { engine::SceneManager::RegisterScene("FoodJigsaw", -1, BuildFoodJigsawScene); }
}  // namespace game
