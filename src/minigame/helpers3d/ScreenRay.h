#pragma once
// Rays from the main camera through a screen point, as finger-driven 3D code casts them.
#include "engine/core/math.h"
#include "engine/physics3d/physics3d.h"

namespace game::MavoCore3d {

// False without a main camera or a hit.
bool RaycastFromMainCamera(engine::Vector2 screen, engine::RaycastHit& hit,
                           int layerMask = engine::Physics::DefaultRaycastLayers);
// The hit point, or the world origin when the ray meets nothing.
engine::Vector3 PointUnder(engine::Vector2 screen);

}  // namespace game::MavoCore3d
