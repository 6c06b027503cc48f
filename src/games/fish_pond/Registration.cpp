/*
 * Registers the fish pond's build function under the scene name "FishPond".
 */
#include "engine/core/scene.h"

namespace game {
void BuildFishPondScene(engine::Scene&);
void RegisterFishPond() { engine::SceneManager::RegisterScene("FishPond", -1, BuildFishPondScene); }
}  // namespace game
