#pragma once
// Plain meshes for the dev stages: made by code, flat-shaded, front faces wound clockwise.
#include <memory>
#include <vector>

#include "engine/core/gameobject.h"
#include "engine/render/mesh.h"

namespace game::DevMeshes {

// Adds the triangle so that it faces `outward` (front faces wind clockwise as seen).
void AddFacing(std::vector<engine::Vector3>& v, std::vector<int>& t, int a, int b, int c, engine::Vector3 outward);
// A unit cube centred on its origin.
std::shared_ptr<engine::Mesh> Cube();
// A sphere of radius 0.5.
std::shared_ptr<engine::Mesh> Ball();
// A mesh filter and renderer on `g` with a "Standard" material of `color`.
void Draw(engine::GameObject* g, const std::shared_ptr<engine::Mesh>& mesh, engine::Color color);

}  // namespace game::DevMeshes
