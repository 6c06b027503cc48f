/*
 * Makes the blueberry pie scene known to the scene manager by name.
 */
#include "games/pies/BlueberryPieScene.h"
#include "engine/core/scene.h"

namespace game {
void RegisterBlueberryPie() {
  engine::SceneManager::RegisterScene("BlueberryPie", -1, BlueberryPieGame::BuildBlueberryPieScene);
}
}  // namespace game
