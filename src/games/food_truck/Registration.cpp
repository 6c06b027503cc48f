/*
 * Registers the food truck's builder under the scene name "FoodTruck".
 */
#include "engine/core/scene.h"

namespace game {
void BuildFoodTruckScene(engine::Scene&);
void RegisterFoodTruck() { engine::SceneManager::RegisterScene("FoodTruck", -1, BuildFoodTruckScene); }
}  // namespace game
