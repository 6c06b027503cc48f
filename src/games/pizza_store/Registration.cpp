/*
 * Makes the pizza scene known to the scene manager as PizzaMaker.
 */
#include "games/pizza_store/PizzaStoreScene.h"
#include "engine/core/scene.h"

namespace game {
void RegisterPizzaStore() { engine::SceneManager::RegisterScene("PizzaMaker", -1, PizzaStore::BuildPizzaMakerScene); }
}  // namespace game
