/*
 * Puts the hidden treats scene's builder on the scene manager's list.
 */
#include "engine/core/scene.h"

namespace game {
void BuildHiddenTreatsScene(engine::Scene&);
void RegisterHiddenTreats() { engine::SceneManager::RegisterScene("HiddenTreats", -1, BuildHiddenTreatsScene); }
}  // namespace game
