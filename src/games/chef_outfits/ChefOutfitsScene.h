#pragma once
// "Chef Outfits": taps on the hat, top and shoes buttons try outfits on a little cook.
#include "engine/core/scene.h"

namespace game {
void BuildChefOutfitsScene(engine::Scene&);
}  // namespace game
