/*
 * Makes the scene builder available under the name ChefMaker's sibling, ChefDressUp, once
 * RegisterChefDressUp runs.
 */
#include "games/chef_dress_up/ChefDressUpScene.h"
#include "engine/core/scene.h"

namespace game {
void RegisterChefDressUp() { engine::SceneManager::RegisterScene("ChefDressUp", -1, BuildChefDressUpScene); }
}  // namespace game
