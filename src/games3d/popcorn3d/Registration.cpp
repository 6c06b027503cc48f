/*
 * Ties the scene name "Popcorn3D" to the function that builds it.
 */
#include "engine/core/scene.h"

namespace game {
namespace Popcorn3D {
void BuildPopcornScene(engine::Scene&);
}
void RegisterPopcorn3D() { engine::SceneManager::RegisterScene("Popcorn3D", -1, Popcorn3D::BuildPopcornScene); }
}  // namespace game
