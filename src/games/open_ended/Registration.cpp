/*
 * Ties the scene names "JuiceBar" and "FoodBelt" to the functions that build them, so the scene
 * manager can find them by name.
 */
#include "games/open_ended/OpenEndedScenes.h"
#include "engine/core/scene.h"

namespace game {
void RegisterOpenEndedGames() {
  engine::SceneManager::RegisterScene("JuiceBar", -1, OpenEnded::BuildJuiceBarScene);
  engine::SceneManager::RegisterScene("FoodBelt", -1, OpenEnded::BuildFoodBeltScene);
}
}  // namespace game
