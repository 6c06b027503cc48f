/*
 * Makes the scene builder available under the name BurgerStack once RegisterBurgerStack runs.
 */
#include "games/burger_stack/BurgerStackScene.h"
#include "engine/core/scene.h"

namespace game {
void RegisterBurgerStack() { engine::SceneManager::RegisterScene("BurgerStack", -1, BuildBurgerStackScene); }
}  // namespace game
