/*
 * Registers the "Flip in Time" builder with the SceneManager under "FoodFlip".
 */
#include "games/food_flip/FoodFlipScene.h"
#include "engine/core/scene.h"

namespace game {
void RegisterFoodFlip() { engine::SceneManager::RegisterScene("FoodFlip", -1, BuildFoodFlipScene); }
}  // namespace game
