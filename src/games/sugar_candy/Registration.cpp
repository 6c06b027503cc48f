/*
 * Registers the scene builder under the name the game is started by.
 */
#include "games/sugar_candy/SugarCandyScene.h"

namespace game {
void RegisterSugarCandy() { engine::SceneManager::RegisterScene("SugarCandy", -1, BuildSugarCandyScene); }
}  // namespace game
