#pragma once
// "Make a Chef": a little cook made by picking a hat, a top, shoes and eye colour; the choices
// are kept for the next time.
#include "engine/core/scene.h"

namespace game {
void BuildChefMakerScene(engine::Scene&);
}  // namespace game
