#pragma once
// Meshes as data (the backend uploads them by version) and the component that holds one.
#include <cstdint>
#include <string_view>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

enum class IndexFormat { UInt16, UInt32 };

// Up to four bones move a vertex; the weights add up to 1 (zero weights are unused slots).
struct BoneWeight {
  int boneIndex[4] = {0, 0, 0, 0};
  float weight[4] = {0, 0, 0, 0};
};

// The matrix that moves a vertex with weights `w`: the palette's matrices blended by weight
// (scaled when the weights do not add up to 1), `fallback` when no weight names one of them.
// The GL backend's skinning shader does the same sum.
Matrix4x4 SkinMatrix(const BoneWeight& w, const Matrix4x4* palette, size_t count, const Matrix4x4& fallback);

// A shape the mesh can blend towards: per-vertex offsets at full weight (100).
struct BlendShape {
  std::string name;
  std::vector<Vector3> deltaVertices;
  std::vector<Vector3> deltaNormals;  // may be empty
};

// Vertices, uvs, colours and sub-meshes of triangles, uploaded by version.
class Mesh : public Object {
 public:
  Mesh() = default;
  // A copy of every array ("<name> Instance").
  Mesh(const Mesh& source);
  Mesh& operator=(const Mesh&) = delete;
  static std::shared_ptr<Mesh> Create() { return std::make_shared<Mesh>(); }

  // The most vertices 16-bit indices can address.
  static constexpr int kMaxVertices16 = 65536;

  // Attribute arrays shorter than the vertex count count as absent (defaults: normal (0,0,-1),
  // uv (0,0), colour white).
  const std::vector<Vector3>& vertices() const { return vertices_; }
  void set_vertices(std::vector<Vector3> v);
  void SetVertices(const std::vector<Vector3>& v) { set_vertices(v); }
  const std::vector<Vector3>& normals() const { return normals_; }
  void set_normals(std::vector<Vector3> n);
  const std::vector<Vector2>& uv() const { return uv_; }
  void set_uv(std::vector<Vector2> uv);
  const std::vector<Vector2>& uv2() const { return uv2_; }
  void set_uv2(std::vector<Vector2> uv);
  void SetUVs(int channel, const std::vector<Vector2>& uvs);
  const std::vector<Vector4>& tangents() const { return tangents_; }
  void set_tangents(std::vector<Vector4> t);
  const std::vector<Color>& colors() const { return colors_; }
  void set_colors(std::vector<Color> c);
  void SetColors(const std::vector<Color32>& c);
  int vertexCount() const { return static_cast<int>(vertices_.size()); }

  IndexFormat indexFormat() const { return indexFormat_; }
  void set_indexFormat(IndexFormat f);
  int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
  void set_subMeshCount(int n);
  // Every sub-mesh's triangles in order.
  std::vector<int> triangles() const;
  // Replaces everything with one sub-mesh.
  void set_triangles(const std::vector<int>& t);
  // Refused (logged) when the count is not a multiple of 3 or an index is out of range.
  bool SetTriangles(const std::vector<int>& t, int subMesh, bool calculateBounds = true);
  std::vector<int> GetTriangles(int subMesh) const;
  const std::vector<uint32_t>& indices(int subMesh) const;

  // Empties the arrays (and the sub-meshes).
  void Clear(bool keepVertexLayout = true);
  void MarkDynamic() { dynamic_ = true; }
  bool isDynamic() const { return dynamic_; }
  void RecalculateNormals();
  void RecalculateBounds();
  Bounds bounds() const { return bounds_; }
  void set_bounds(const Bounds& b) { bounds_ = b; }

  // Skin: per-vertex bone weights and, per bone, the matrix from mesh space to the bone's space
  // at bind time.
  const std::vector<BoneWeight>& boneWeights() const { return boneWeights_; }
  void set_boneWeights(std::vector<BoneWeight> w);
  const std::vector<Matrix4x4>& bindposes() const { return bindposes_; }
  void set_bindposes(std::vector<Matrix4x4> b);

  int blendShapeCount() const { return static_cast<int>(blendShapes_.size()); }
  const std::vector<BlendShape>& blendShapes() const { return blendShapes_; }
  // Refused (logged) when the offsets do not match the vertex count.
  bool AddBlendShape(BlendShape shape);
  // -1 when there is none of that name.
  int GetBlendShapeIndex(std::string_view name) const;
  void ClearBlendShapes();

  // Replace an array by swapping buffers with `v` (what deforming meshes do every frame without
  // allocating): the counts must match the vertex count.
  void SwapVertices(std::vector<Vector3>& v);
  void SwapNormals(std::vector<Vector3>& n);

  uint64_t version() const { return version_; }
  mutable std::shared_ptr<void> backendData;

 private:
  void Changed() { ++version_; }
  std::vector<Vector3> vertices_, normals_;
  std::vector<Vector2> uv_, uv2_;
  std::vector<Vector4> tangents_;
  std::vector<Color> colors_;
  std::vector<std::vector<uint32_t>> subMeshes_;
  std::vector<BoneWeight> boneWeights_;
  std::vector<Matrix4x4> bindposes_;
  std::vector<BlendShape> blendShapes_;
  IndexFormat indexFormat_ = IndexFormat::UInt16;
  Bounds bounds_;
  bool dynamic_ = false;
  uint64_t version_ = 1;
};

// Holds the mesh its object's MeshRenderer draws.
class MeshFilter : public Component {
 public:
  std::shared_ptr<Mesh> sharedMesh() const { return shared_; }
  void set_sharedMesh(std::shared_ptr<Mesh> m);
  // This filter's own copy of the shared mesh, made on first use.
  std::shared_ptr<Mesh> mesh();
  void set_mesh(std::shared_ptr<Mesh> m);

 private:
  std::shared_ptr<Mesh> shared_;
  bool instanced_ = false;
};

}  // namespace engine
