#pragma once
// Meshes as data (the backend uploads them by version) and the component that holds one.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

enum class IndexFormat { UInt16, UInt32 };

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

  uint64_t version() const { return version_; }
  mutable std::shared_ptr<void> backendData;

 private:
  void Changed() { ++version_; }
  std::vector<Vector3> vertices_, normals_;
  std::vector<Vector2> uv_, uv2_;
  std::vector<Vector4> tangents_;
  std::vector<Color> colors_;
  std::vector<std::vector<uint32_t>> subMeshes_;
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
