/*
 * Builds simple meshes in code and puts them on objects. Cube and Ball fill vertex and normal
 * lists, and AddFacing winds each triangle by the outward direction they pass. Draw attaches the
 * finished mesh with a material.
 */
#include "dev/DevMeshes.h"

#include <cmath>

#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"

namespace game::DevMeshes {
using namespace engine;

// The three vertices must already be in `v`. Only the sign of the dot product counts, so `outward`
// need not have unit length.
void AddFacing(std::vector<Vector3>& v, std::vector<int>& t, int a, int b, int c, Vector3 outward) {
  Vector3 n = glm::cross(v[b] - v[a], v[c] - v[a]);
  // Clockwise as seen from outside: in our left-handed space the right-handed cross product
  // of the edges points outward.
  if (glm::dot(n, outward) < 0) std::swap(b, c);
  t.insert(t.end(), {a, b, c});
}

std::shared_ptr<Mesh> Cube() {
  std::vector<Vector3> v, n;
  std::vector<int> t;
  const Vector3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int a = 0; a < 3; ++a) {
    for (float s : {-1.0f, 1.0f}) {
      Vector3 nn = axes[a] * s, u = axes[(a + 1) % 3], w = axes[(a + 2) % 3];
      int base = static_cast<int>(v.size());
      // Each face has its own four corners, so normals stay flat at the edges: 24 vertices in all.
      for (Vector2 k : {Vector2(-1, -1), Vector2(1, -1), Vector2(1, 1), Vector2(-1, 1)}) {
        v.push_back((nn + u * k.x + w * k.y) * 0.5f);
        n.push_back(nn);
      }
      AddFacing(v, t, base, base + 1, base + 2, nn);
      AddFacing(v, t, base, base + 2, base + 3, nn);
    }
  }
  auto mesh = Mesh::Create();
  mesh->set_vertices(v);
  mesh->set_normals(n);
  mesh->set_triangles(t);
  return mesh;
}

std::shared_ptr<Mesh> Ball() {
  constexpr int kRings = 12, kSegments = 20;
  std::vector<Vector3> v, n;
  std::vector<int> t;
  for (int r = 0; r <= kRings; ++r) {
    float phi = Mathf::PI * r / kRings;
    // The last column repeats the first position, giving 21 vertices per ring.
    for (int s = 0; s <= kSegments; ++s) {
      float theta = 2 * Mathf::PI * s / kSegments;
      Vector3 d(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
      v.push_back(d * 0.5f);
      n.push_back(d);
    }
  }
  for (int r = 0; r < kRings; ++r)
    for (int s = 0; s < kSegments; ++s) {
      // For r = 1, s = 2 the corners are 23, 24, 44 and 45.
      int a = r * (kSegments + 1) + s, b = a + 1, c = a + kSegments + 1, d = c + 1;
      Vector3 out = glm::normalize(v[a] + v[d]);
      // At the poles one edge shrinks to a point, so the triangle without area is left out.
      if (r > 0) AddFacing(v, t, a, c, b, out);
      if (r < kRings - 1) AddFacing(v, t, b, c, d, out);
    }
  auto mesh = Mesh::Create();
  mesh->set_vertices(v);
  mesh->set_normals(n);
  mesh->set_triangles(t);
  return mesh;
}

void Draw(GameObject* g, const std::shared_ptr<Mesh>& mesh, Color color) {
  g->AddComponent<MeshFilter>()->set_sharedMesh(mesh);
  // Each call makes its own material, so colouring one object leaves others unchanged.
  auto mat = Material::Create("Standard");
  mat->set_color(color);
  g->AddComponent<MeshRenderer>()->set_sharedMaterial(mat);
}

}  // namespace game::DevMeshes
