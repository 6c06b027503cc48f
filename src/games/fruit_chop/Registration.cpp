/*
 * Registers the scene name FruitChop with BuildFruitChopScene as its builder.
 */
#include "engine/core/scene.h"

namespace game {
void BuildFruitChopScene(engine::Scene&);
void RegisterFruitChop() { engine::SceneManager::RegisterScene("FruitChop", -1, BuildFruitChopScene); }
}  // namespace game
