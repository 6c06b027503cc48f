/*
 * Registers the french fries scene's builder by name with the scene manager.
 */
#include "engine/core/scene.h"

namespace game {
namespace FrenchFries {
void BuildFrenchFriesScene(engine::Scene&);
}
void RegisterFrenchFries() { engine::SceneManager::RegisterScene("FrenchFries", -1, FrenchFries::BuildFrenchFriesScene); }
}  // namespace game
