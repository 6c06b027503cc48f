/*
 * Adds the FruitChop3D scene to the scene manager's registry, with BuildFruitChopScene as its
 * builder.
 */
#include "engine/core/scene.h"

namespace game {
namespace FruitChop {
void BuildFruitChopScene(engine::Scene&);
}
void RegisterFruitChop3D() { engine::SceneManager::RegisterScene("FruitChop3D", -1, FruitChop::BuildFruitChopScene); }
}  // namespace game
