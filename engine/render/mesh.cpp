/*
 * Holds a mesh's vertex data, triangle lists by sub-mesh, bone data and blend shapes, with a
 * filter that hands out a shared mesh or its own copy. Vertices have to be set before triangles,
 * because indices are checked against the current vertex count. Edits to a mesh end in Changed,
 * directly or through RecalculateBounds, while refused edits return before it. SkinMatrix blends
 * the bone matrices that move one vertex.
 */
#include "engine/render/mesh.h"

#include "engine/core/log.h"

namespace engine {

// The base starts as a fresh Object; the arrays are copied, so editing the copy leaves the source
// alone.
Mesh::Mesh(const Mesh& o)
    : Object(),
      vertices_(o.vertices_),
      normals_(o.normals_),
      uv_(o.uv_),
      uv2_(o.uv2_),
      tangents_(o.tangents_),
      colors_(o.colors_),
      subMeshes_(o.subMeshes_),
      boneWeights_(o.boneWeights_),
      bindposes_(o.bindposes_),
      blendShapes_(o.blendShapes_),
      indexFormat_(o.indexFormat_),
      bounds_(o.bounds_),
      dynamic_(o.dynamic_) {
  set_name(o.name() + " Instance");
}

void Mesh::set_vertices(std::vector<Vector3> v) {
  // Checked before anything is stored, so a refused array leaves the mesh as it was.
  if (indexFormat_ == IndexFormat::UInt16 && v.size() > static_cast<size_t>(kMaxVertices16)) {
    log::Error("Mesh.vertices: " + std::to_string(v.size()) + " vertices need 32-bit indices (at most " +
               std::to_string(kMaxVertices16) + " with 16-bit indices)");
    return;
  }
  // Has to be worked out before the move, which replaces the old count. Going from 8 vertices to 4
  // would leave an index such as 7 pointing at nothing.
  bool shrink = v.size() < vertices_.size();
  vertices_ = std::move(v);
  if (shrink) {
    // Indices past the new end would read outside the arrays.
    for (auto& sm : subMeshes_) sm.clear();
  }
  RecalculateBounds();
}

void Mesh::set_normals(std::vector<Vector3> n) {
  normals_ = std::move(n);
  Changed();
}
void Mesh::set_uv(std::vector<Vector2> uv) {
  uv_ = std::move(uv);
  Changed();
}
void Mesh::set_uv2(std::vector<Vector2> uv) {
  uv2_ = std::move(uv);
  Changed();
}
void Mesh::SetUVs(int channel, const std::vector<Vector2>& uvs) {
  if (channel == 0)
    set_uv(uvs);
  else if (channel == 1)
    set_uv2(uvs);
  else
    log::Warning("Mesh.SetUVs: only channels 0 and 1 are kept");
}
void Mesh::set_tangents(std::vector<Vector4> t) {
  tangents_ = std::move(t);
  Changed();
}
void Mesh::set_colors(std::vector<Color> c) {
  colors_ = std::move(c);
  Changed();
}
void Mesh::SetColors(const std::vector<Color32>& c) {
  colors_.clear();
  colors_.reserve(c.size());
  for (auto& k : c) colors_.push_back(k.ToColor());
  Changed();
}

void Mesh::set_boneWeights(std::vector<BoneWeight> w) {
  boneWeights_ = std::move(w);
  Changed();
}
void Mesh::set_bindposes(std::vector<Matrix4x4> b) {
  bindposes_ = std::move(b);
  Changed();
}

// Normal offsets may be left out, but if given they must match the vertex count as well. A refused
// shape changes nothing.
bool Mesh::AddBlendShape(BlendShape shape) {
  size_t n = vertices_.size();
  if (shape.deltaVertices.size() != n || (!shape.deltaNormals.empty() && shape.deltaNormals.size() != n)) {
    log::Error("Mesh.AddBlendShape: '" + shape.name + "' has " + std::to_string(shape.deltaVertices.size()) +
               " offsets for " + std::to_string(n) + " vertices");
    return false;
  }
  blendShapes_.push_back(std::move(shape));
  Changed();
  return true;
}

// With duplicate names the first one added wins.
int Mesh::GetBlendShapeIndex(std::string_view name) const {
  for (size_t i = 0; i < blendShapes_.size(); ++i)
    if (blendShapes_[i].name == name) return static_cast<int>(i);
  return -1;
}

void Mesh::ClearBlendShapes() {
  blendShapes_.clear();
  Changed();
}

// Exchanges buffers instead of copying, so the caller gets the old positions back and can refill
// them. Equal counts keep the triangle indices valid. The bounds are not recalculated here.
void Mesh::SwapVertices(std::vector<Vector3>& v) {
  if (v.size() != vertices_.size()) {
    log::Error("Mesh.SwapVertices: the count does not match");
    return;
  }
  vertices_.swap(v);
  Changed();
}

// The count is compared with the vertices, not the old normals, so the caller may get back an
// empty array if the mesh had none.
void Mesh::SwapNormals(std::vector<Vector3>& n) {
  if (n.size() != vertices_.size()) {
    log::Error("Mesh.SwapNormals: the count does not match");
    return;
  }
  normals_.swap(n);
  Changed();
}

void Mesh::set_indexFormat(IndexFormat f) {
  if (f == IndexFormat::UInt16 && vertices_.size() > static_cast<size_t>(kMaxVertices16)) {
    log::Error("Mesh.indexFormat: the mesh has too many vertices for 16-bit indices");
    return;
  }
  indexFormat_ = f;
  Changed();
}

// Sub-meshes below the new count keep their triangles, added ones start empty, and a negative
// count acts as 0.
void Mesh::set_subMeshCount(int n) {
  subMeshes_.resize(static_cast<size_t>(std::max(0, n)));
  Changed();
}

std::vector<int> Mesh::triangles() const {
  std::vector<int> out;
  for (auto& sm : subMeshes_)
    for (uint32_t i : sm) out.push_back(static_cast<int>(i));
  return out;
}

// The old sub-meshes are set aside and put back if the new indices are refused; on success the
// mesh has exactly one sub-mesh.
void Mesh::set_triangles(const std::vector<int>& t) {
  std::vector<std::vector<uint32_t>> keep;
  keep.swap(subMeshes_);
  subMeshes_.resize(1);
  if (!SetTriangles(t, 0)) subMeshes_ = std::move(keep);
}

bool Mesh::SetTriangles(const std::vector<int>& t, int subMesh, bool calculateBounds) {
  if (subMesh < 0) {
    log::Error("Mesh.SetTriangles: sub-mesh index below 0");
    return false;
  }
  if (t.size() % 3 != 0) {
    log::Error("Mesh.SetTriangles: the index count is not a multiple of 3");
    return false;
  }
  // The whole list is checked before any index is stored, so a failure leaves the sub-meshes
  // untouched.
  for (int i : t)
    if (i < 0 || i >= vertexCount()) {
      log::Error("Mesh.SetTriangles: some indices are referencing out of bounds vertices");
      return false;
    }
  // Skipped slots are created empty: index 3 on a mesh with one sub-mesh gives four.
  if (subMesh >= subMeshCount()) subMeshes_.resize(static_cast<size_t>(subMesh) + 1);
  auto& sm = subMeshes_[static_cast<size_t>(subMesh)];
  sm.assign(t.begin(), t.end());
  // Both branches mark the change, since RecalculateBounds calls Changed itself.
  if (calculateBounds)
    RecalculateBounds();
  else
    Changed();
  return true;
}

std::vector<int> Mesh::GetTriangles(int subMesh) const {
  if (subMesh < 0 || subMesh >= subMeshCount()) return {};
  const auto& sm = subMeshes_[static_cast<size_t>(subMesh)];
  return std::vector<int>(sm.begin(), sm.end());
}

const std::vector<uint32_t>& Mesh::indices(int subMesh) const {
  // Static, so that a reference to it stays valid after the return.
  static const std::vector<uint32_t> none;
  if (subMesh < 0 || subMesh >= subMeshCount()) return none;
  return subMeshes_[static_cast<size_t>(subMesh)];
}

// The number of sub-meshes and the index format stay; only their contents go. The argument has no
// effect.
void Mesh::Clear(bool) {
  vertices_.clear();
  normals_.clear();
  uv_.clear();
  uv2_.clear();
  tangents_.clear();
  colors_.clear();
  boneWeights_.clear();
  bindposes_.clear();
  blendShapes_.clear();
  for (auto& sm : subMeshes_) sm.clear();
  bounds_ = Bounds();
  Changed();
}

void Mesh::RecalculateNormals() {
  std::vector<Vector3> n(vertices_.size(), Vector3(0.0f));
  for (auto& sm : subMeshes_)
    for (size_t i = 0; i + 2 < sm.size(); i += 3) {
      Vector3 a = vertices_[sm[i]], b = vertices_[sm[i + 1]], c = vertices_[sm[i + 2]];
      // Clockwise front faces: this cross product points out of the front.
      Vector3 f = glm::cross(b - a, c - a);
      // The cross product is as long as twice the triangle's area, so large faces count for more:
      // right-angled sides of 1 and 1 add length 1, sides of 2 and 2 add length 4. Scaling to unit
      // length waits until all faces are summed.
      n[sm[i]] += f;
      n[sm[i + 1]] += f;
      n[sm[i + 2]] += f;
    }
  for (auto& v : n) v = Vec3::Normalized(v);
  normals_ = std::move(n);
  Changed();
}

void Mesh::RecalculateBounds() {
  if (vertices_.empty()) {
    bounds_ = Bounds();
  } else {
    // Starting from a real vertex rather than zero keeps the origin out of the box when the mesh
    // lies away from it.
    Vector3 mn = vertices_[0], mx = vertices_[0];
    for (auto& v : vertices_) {
      mn = glm::min(mn, v);
      mx = glm::max(mx, v);
    }
    bounds_.SetMinMax(mn, mx);
  }
  Changed();
}

void MeshFilter::set_sharedMesh(std::shared_ptr<Mesh> m) {
  shared_ = std::move(m);
  instanced_ = false;
}

// The first call swaps the shared mesh for a private copy, or an empty mesh if there was none, so
// edits do not reach other users. Later calls return that same copy until set_sharedMesh clears
// the flag.
std::shared_ptr<Mesh> MeshFilter::mesh() {
  if (!instanced_) {
    shared_ = shared_ ? std::make_shared<Mesh>(*shared_) : std::make_shared<Mesh>();
    instanced_ = true;
  }
  return shared_;
}

void MeshFilter::set_mesh(std::shared_ptr<Mesh> m) {
  shared_ = std::move(m);
  // The given mesh counts as the filter's own, so mesh() returns it without copying.
  instanced_ = true;
}

// Influences without weight or with a bone outside the palette are skipped and the rest scaled up
// to a sum of 1. Weights 0.5 and 0.25 total 0.75 and so act as two thirds and one third. If none
// is usable, the fallback is returned.
Matrix4x4 SkinMatrix(const BoneWeight& w, const Matrix4x4* palette, size_t count, const Matrix4x4& fallback) {
  Matrix4x4 m(0.0f);
  float total = 0.0f;
  for (int k = 0; k < 4; ++k) {
    float weight = w.weight[k];
    int bone = w.boneIndex[k];
    if (weight <= 0.0f || bone < 0 || static_cast<size_t>(bone) >= count) continue;
    m += palette[bone] * weight;
    total += weight;
  }
  if (total <= 0.0f) return fallback;
  if (total != 1.0f) m *= 1.0f / total;
  return m;
}

}  // namespace engine
