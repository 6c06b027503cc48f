#pragma once
// The visible world of the main orthographic camera, measured from the world origin.
#include "engine/core/math.h"

namespace game::MavoBase::GameTemplates::UtilityScripts {

// Width and height in world units: H = 2 x the orthographic size, W = H x the aspect ratio.
// Zero without a main camera.
engine::Vector2 VisibleWorldSize();

}  // namespace game::MavoBase::GameTemplates::UtilityScripts
