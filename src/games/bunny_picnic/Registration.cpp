/*
 * Makes the scene builder available under the name BunnyPicnic once RegisterBunnyPicnic runs.
 */
#include "engine/core/scene.h"

namespace game {
void BuildBunnyPicnicScene(engine::Scene&);
void RegisterBunnyPicnic() { engine::SceneManager::RegisterScene("BunnyPicnic", -1, BuildBunnyPicnicScene); }
}  // namespace game
