/*
 * Registers the fruit basket scene's builder under its name.
 */
#include "engine/core/scene.h"

namespace game {
void BuildFruitBasketScene(engine::Scene&);
void RegisterFruitBasket() { engine::SceneManager::RegisterScene("FruitBasket", -1, BuildFruitBasketScene); }
}  // namespace game
