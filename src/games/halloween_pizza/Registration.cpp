/*
 * Puts the pizza scene's builder on the scene manager's list.
 */
#include "games/halloween_pizza/HalloweenPizzaScene.h"

namespace game {
void RegisterHalloweenPizza() { engine::SceneManager::RegisterScene("HalloweenPizza", -1, BuildHalloweenPizzaScene); }
}  // namespace game
