/*
 * Registers the scene built by BuildChefOutfitsScene under the name "ChefOutfits".
 */
#include "games/chef_outfits/ChefOutfitsScene.h"
#include "engine/core/scene.h"

namespace game {
void RegisterChefOutfits() { engine::SceneManager::RegisterScene("ChefOutfits", -1, BuildChefOutfitsScene); }
}  // namespace game
