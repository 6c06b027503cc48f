/*
 * Makes the pizza merging scene available to the scene manager by name.
 */
#include "games/pizza_merger/PizzaMergerScene.h"
#include "engine/core/scene.h"

namespace game {
void RegisterPizzaMerger() { engine::SceneManager::RegisterScene("PizzaMerger", -1, BuildPizzaMergerScene); }
}  // namespace game
