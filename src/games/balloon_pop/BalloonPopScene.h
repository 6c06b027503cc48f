#pragma once
// "Balloon Sky": the child blows balloons with a tap and pops them; every balloon popped by a tap
// fills a star, and a full row ends the round.
#include "engine/core/scene.h"

namespace game {
void BuildBalloonPopScene(engine::Scene&);
}  // namespace game
