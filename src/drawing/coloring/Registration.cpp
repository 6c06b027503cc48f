/*
 * Gives the scene manager the two colouring scenes by name, each paired with the function that
 * builds it.
 */
#include "drawing/coloring/ColoringScenes.h"
#include "engine/core/scene.h"

namespace game {
void RegisterColoring() {
  engine::SceneManager::RegisterScene("ColoringBook", -1, MavoBase::GameTemplates::Coloring::BuildColoringBookScene);
  engine::SceneManager::RegisterScene("ColoringTest", -1, MavoBase::GameTemplates::Coloring::BuildColoringTestScene);
}
}  // namespace game
