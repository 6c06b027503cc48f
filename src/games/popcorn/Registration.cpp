/*
 * Makes the popcorn scene known to the scene manager as PopcornStand.
 */
#include "games/popcorn/PopcornStandScene.h"
#include "engine/core/scene.h"

namespace game {
void RegisterPopcornStand() { engine::SceneManager::RegisterScene("PopcornStand", -1, PopcornStand::BuildPopcornStandScene); }
}  // namespace game
