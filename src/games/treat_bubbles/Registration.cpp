/*
 * Hands the bubble scene's builder to the scene manager under its name.
 */
#include "games/treat_bubbles/TreatBubblesScene.h"
#include "engine/core/scene.h"

namespace game {
void RegisterTreatBubbles() { engine::SceneManager::RegisterScene("TreatBubbles", -1, BuildTreatBubblesScene); }
}  // namespace game
