/*
 * Makes the scene builder available to the scene manager as "SnackShot".
 */
#include "engine/core/scene.h"

namespace game {
void BuildSnackShotScene(engine::Scene&);
void RegisterSnackShot() { engine::SceneManager::RegisterScene("SnackShot", -1, BuildSnackShotScene); }
}  // namespace game
