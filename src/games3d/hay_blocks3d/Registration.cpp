/*
 * Registers the hay field's builder under the name "HayBlocks3D" with the scene manager.
 */
#include "engine/core/scene.h"

namespace game {
namespace HayBlocksGame::Scripts {
void BuildHayBlocksScene(engine::Scene&);
}
void RegisterHayBlocks3D() {
  engine::SceneManager::RegisterScene("HayBlocks3D", -1, HayBlocksGame::Scripts::BuildHayBlocksScene);
}
}  // namespace game
