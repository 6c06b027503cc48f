#pragma once
#include <vector>

#include "engine/core/core.h"

namespace game::Orbly::GameUtils::TransformExtension {
// The direct children in child order; with includeInactive false, children whose own active
// flag is off are left out.
std::vector<engine::Transform*> GetChildren(engine::Transform* transform, bool includeInactive);
}  // namespace game::Orbly::GameUtils::TransformExtension

namespace game::Orbly::GameUtils::Vector3Extension {
inline engine::Vector3 SetZ(engine::Vector3 v, float z) { return {v.x, v.y, z}; }
}  // namespace game::Orbly::GameUtils::Vector3Extension
