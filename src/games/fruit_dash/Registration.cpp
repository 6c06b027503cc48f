/*
 * Registers the scene name FruitDash with BuildFruitDashScene as its builder.
 */
#include "engine/core/scene.h"

namespace game {
void BuildFruitDashScene(engine::Scene&);
void RegisterFruitDash() { engine::SceneManager::RegisterScene("FruitDash", -1, BuildFruitDashScene); }
}  // namespace game
