/*
 * Makes the scene known to the scene manager by name.
 */
#include "games/veggie_patch/VeggiePatchScene.h"
#include "engine/core/scene.h"

namespace game {
void RegisterVeggiePatch() { engine::SceneManager::RegisterScene("VeggiePatch", -1, BuildVeggiePatchScene); }
}  // namespace game
