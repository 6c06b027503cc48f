#pragma once
// "Snack Counter": animal customers come to the counter and think of snacks; the child puts
// what each one wants from the shelves on its tray.
#include "engine/core/scene.h"

namespace game {
void BuildSnackCounterScene(engine::Scene&);
}  // namespace game
