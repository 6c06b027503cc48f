/*
 * Turns the mesh of the object's MeshFilter into draw items, one per material slot. Bounds, the
 * geometry test and drawing all fetch the mesh anew through CurrentMesh, so a mesh that is missing
 * or destroyed counts as nothing to draw.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/core/gameobject.h"
#include "engine/core/transform.h"

namespace engine {

const Mesh* MeshRenderer::CurrentMesh() const {
  const MeshFilter* f = GetComponent<MeshFilter>();
  if (!f) return nullptr;
  auto m = f->sharedMesh();
  return m && IsAlive(m) ? m.get() : nullptr;
}

bool MeshRenderer::HasGeometry() const {
  const Mesh* m = CurrentMesh();
  return m && m->vertexCount() > 0 && m->subMeshCount() > 0;
}

// Without a mesh the bounds shrink to a point at the object's position.
Bounds MeshRenderer::bounds() const {
  const Mesh* m = CurrentMesh();
  if (!m || !transform()) return Bounds(transform() ? transform()->position() : Vector3(0.0f), Vector3(0.0f));
  return detail::TransformBounds(transform()->localToWorldMatrix(), m->bounds());
}

void MeshRenderer::BuildDrawItems(DrawContext& ctx) const {
  const Mesh* m = CurrentMesh();
  if (!m) return;
  const auto& mats = sharedMaterials();
  int subs = m->subMeshCount();
  int n = std::max(static_cast<int>(mats.size()), 1);
  Matrix4x4 world = transform()->localToWorldMatrix();
  for (int i = 0; i < n; ++i) {
    // Two sub-meshes with three materials draw sub-meshes 0, 1 and 1 again. With no materials, one
    // item is made for sub-mesh 0 with a null material.
    int sub = std::min(i, subs - 1);
    if (i >= subs && mats.empty()) break;
    const Material* mat = i < static_cast<int>(mats.size()) ? mats[static_cast<size_t>(i)].get() : nullptr;
    if (m->indices(sub).empty()) continue;
    DrawItem d = MakeItem(mat);
    d.kind = DrawKind::Mesh;
    d.mesh = m;
    d.subMesh = sub;
    d.matrix = world;
    d.indexCount = static_cast<uint32_t>(m->indices(sub).size());
    ctx.items.push_back(d);
  }
}

}  // namespace engine
