/*
 * Registers the scene builder under the name the game is started by.
 */
#include "games/sprinkle_chef/SprinkleChefScene.h"
#include "engine/core/scene.h"

namespace game {
void RegisterSprinkleChef() { engine::SceneManager::RegisterScene("SprinkleChef", -1, BuildSprinkleChefScene); }
}  // namespace game
