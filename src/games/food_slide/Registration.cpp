/*
 * Registers the slide puzzle's builder under the scene name "FoodSlide".
 */
#include "games/food_slide/FoodSlideScene.h"
#include "engine/core/scene.h"

namespace game {
void RegisterFoodSlide() { engine::SceneManager::RegisterScene("FoodSlide", -1, BuildFoodSlideScene); }
}  // namespace game
