/*
 * Registers the kitchen's builder as "IceCream3D", so the scene manager can find it.
 */
#include "engine/core/scene.h"

namespace game {
namespace IceCreamGame {
void BuildIceCreamScene(engine::Scene&);
}
void RegisterIceCream3D() { engine::SceneManager::RegisterScene("IceCream3D", -1, IceCreamGame::BuildIceCreamScene); }
}  // namespace game
