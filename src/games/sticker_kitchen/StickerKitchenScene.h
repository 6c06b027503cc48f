#pragma once
// "Food Stickers": food stickers dragged out of a strip onto a kitchen page and a picnic page.
#include "engine/core/scene.h"

namespace game {
void BuildStickerKitchenScene(engine::Scene&);
}  // namespace game
