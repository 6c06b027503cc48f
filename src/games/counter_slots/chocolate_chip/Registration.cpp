/*
 * Gives the scene manager the cookie scene's builder, under the name it is registered by.
 */
#include "engine/core/scene.h"

namespace game {
namespace ChocolateChip {
void BuildChocolateChipCookiesScene(engine::Scene&);
}
void RegisterChocolateChipCookies() {
  engine::SceneManager::RegisterScene("ChocolateChipCookies", -1, ChocolateChip::BuildChocolateChipCookiesScene);
}
}  // namespace game
