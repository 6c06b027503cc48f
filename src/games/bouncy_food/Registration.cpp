/*
 * Enters the playroom's build function, declared here directly, under "BouncyFood".
 */
#include "engine/core/scene.h"

namespace game {
void BuildBouncyFoodScene(engine::Scene&);
void RegisterBouncyFood() { engine::SceneManager::RegisterScene("BouncyFood", -1, BuildBouncyFoodScene); }
}  // namespace game
