/*
 * Registers the scene builder under the name the game is started by.
 */
#include "games/sticker_kitchen/StickerKitchenScene.h"
#include "engine/core/scene.h"

namespace game {
void RegisterStickerKitchen() { engine::SceneManager::RegisterScene("StickerKitchen", -1, BuildStickerKitchenScene); }
}  // namespace game
