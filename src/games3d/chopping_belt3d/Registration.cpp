/*
 * Registers the chopping belt scene by name together with its builder function.
 */
#include "engine/core/scene.h"

namespace game {
namespace ChoppingBelt {
void BuildChoppingBeltScene(engine::Scene&);
}
void RegisterChoppingBelt3D() { engine::SceneManager::RegisterScene("ChoppingBelt3D", -1, ChoppingBelt::BuildChoppingBeltScene); }
}  // namespace game
