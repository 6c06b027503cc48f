/*
 * Makes "PhotoModeScene" loadable by name, with BuildPhotoModeScene as its builder.
 */
#include "KitScenes/KitScenes.h"

namespace game {
void RegisterKitScenes() { engine::SceneManager::RegisterScene("PhotoModeScene", -1, KitScenes::BuildPhotoModeScene); }
}  // namespace game
