/*
 * Makes the snack scene known to the scene manager as SnackCounter.
 */
#include "games/snack_counter/SnackCounterScene.h"
#include "engine/core/scene.h"

namespace game {
void RegisterSnackCounter() { engine::SceneManager::RegisterScene("SnackCounter", -1, BuildSnackCounterScene); }
}  // namespace game
