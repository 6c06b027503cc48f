/*
 * Enters the balloon scene's build function under the name "BalloonPop".
 */
#include "games/balloon_pop/BalloonPopScene.h"
#include "engine/core/scene.h"

namespace game {
void RegisterBalloonPop() { engine::SceneManager::RegisterScene("BalloonPop", -1, BuildBalloonPopScene); }
}  // namespace game
