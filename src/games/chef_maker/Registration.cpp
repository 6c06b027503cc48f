/*
 * Registers the scene built by BuildChefMakerScene under the name "ChefMaker".
 */
#include "games/chef_maker/ChefMakerScene.h"
#include "engine/core/scene.h"

namespace game {
void RegisterChefMaker() { engine::SceneManager::RegisterScene("ChefMaker", -1, BuildChefMakerScene); }
}  // namespace game
