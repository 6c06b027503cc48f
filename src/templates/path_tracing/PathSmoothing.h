#pragma once
// Smooths a drawn stroke for display: a uniform Catmull-Rom curve through the raw points, with one
// extra control point mirrored past each end (or, when the stroke ends where it began, the curve
// closed through its neighbours), sampled `samplesPerPoint` times per control point.
#include <vector>

#include "engine/core/math.h"

namespace game::MavoBase::GameTemplates::PathTracingGame::Scripts {

// A single point comes back as is; n >= 2 points give samplesPerPoint x (n + 2) points, the
// last on the last raw point.
std::vector<engine::Vector3> SmoothStroke(const std::vector<engine::Vector3>& points, int samplesPerPoint = 8);

}  // namespace game::MavoBase::GameTemplates::PathTracingGame::Scripts
