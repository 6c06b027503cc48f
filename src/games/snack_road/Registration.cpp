/*
 * Makes the scene builder available to the scene manager as "SnackRoad".
 */
#include "engine/core/scene.h"

namespace game {
void BuildSnackRoadScene(engine::Scene&);
void RegisterSnackRoad() { engine::SceneManager::RegisterScene("SnackRoad", -1, BuildSnackRoadScene); }
}  // namespace game
