#pragma once
// Scenes that each show one kit on its own ("PhotoModeScene"), loaded with `cooking --scene`.
#include "engine/core/scene.h"

namespace game::KitScenes {

// Foods on a counter that a child turns and sizes with sliders, then photographs.
void BuildPhotoModeScene(engine::Scene& scene);

}  // namespace game::KitScenes
