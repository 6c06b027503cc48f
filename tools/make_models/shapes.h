#pragma once
// Meshes built from shapes of our own: surfaces of revolution, rounded boxes, swept tubes and
// the like, in the engine's space (left-handed, y up). Every shape carries smooth normals, and
// Finish() winds each triangle so its front (clockwise, seen from outside) faces the way its
// normals do.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace models {

using engine::Color;
using engine::Matrix4x4;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

struct Geometry {
  std::vector<Vector3> positions, normals;
  std::vector<Vector2> uvs;
  std::vector<uint32_t> indices;

  void Append(const Geometry& other);
  // Moves, turns (Euler degrees, z then x then y) and scales; normals follow.
  Geometry& Transform(Vector3 position, Vector3 euler = Vector3(0.0f), Vector3 scale = Vector3(1.0f));
  Geometry& Apply(const Matrix4x4& m);
  // Turns every triangle whose face points against its vertex normals around.
  Geometry& Finish();
};

// Revolves `profile` (radius, height) about the y axis; repeat a point to crease there.
Geometry Lathe(const std::vector<Vector2>& profile, int segments = 32);
Geometry Sphere(float radius, int segments = 24);
// Axis along y, centred, edges rounded by `bevel`.
Geometry Cylinder(float radius, float height, int segments = 32, float bevel = 0.0f);
// Centred; `radius` rounds every edge and corner.
Geometry RoundedBox(Vector3 size, float radius, int steps = 4);
// A tube through `centres` with a radius at each (0 closes it there).
Geometry Tube(const std::vector<Vector3>& centres, const std::vector<float>& radii, int segments = 16);

}  // namespace models
