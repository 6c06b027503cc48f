#pragma once
// An editable mesh buffer: one list per vertex attribute and one triangle index list per
// sub-mesh, appended to, merged, filtered by sub-mesh lists and flipped off the main thread,
// then made into an engine mesh on it. Nothing locks: one thread at a time works on a buffer,
// and a buffer handed to an *Async call must outlive the task.
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/threading.h"
#include "engine/render/mesh.h"

namespace engine::CuttingGame::Objects {

class MeshMaker {
 public:
  // The same length each (one entry per vertex); every index in Submeshes names a vertex.
  std::vector<Vector3> Vertices;
  std::vector<Vector2> Uvs;
  std::vector<Vector3> Normals;
  std::vector<Vector4> Tangents;
  std::vector<std::vector<int>> Submeshes;

  int vertexCount() const { return static_cast<int>(Vertices.size()); }
  // Appends a vertex; returns its index.
  int AddValues(Vector3 vertex, Vector2 uv, Vector3 normal, Vector4 tangent);
  // Appends a triangle to sub-mesh `submesh`, adding empty sub-meshes up to it.
  void AddTriangle(int index1, int index2, int index3, int submesh);

  // Turns every triangle around (first and third index swapped) and negates the normals;
  // tangents stay. Throws OperationCanceled once `token` is set (the buffer then half done).
  void FlipTriangles(const CancellationToken& token = {});
  // A new buffer of only the vertices `submeshes` use (in order of first use, renumbered from
  // 0) and their triangles, list s into sub-mesh s; empty lists after the last non-empty one
  // vanish. Throws std::out_of_range for an index past the vertices.
  MeshMaker ExtractSubmeshes(const std::vector<std::vector<int>>& submeshes, const CancellationToken& token = {}) const;
  // Appends `source`'s vertices and its sub-mesh k's triangles to sub-mesh k here.
  void Add(const MeshMaker& source, const CancellationToken& token = {});

  // The same on the worker pool; a set token cancels them before they start.
  std::shared_ptr<WorkTask<void>> FlipTrianglesAsync(CancellationToken token = {});
  std::shared_ptr<WorkTask<MeshMaker>> ExtractSubmeshesAsync(std::vector<std::vector<int>> submeshes,
                                                             CancellationToken token = {}) const;
  std::shared_ptr<WorkTask<void>> AddAsync(const MeshMaker& source, CancellationToken token = {});

  // An engine mesh of the buffer ("Generated Mesh <id>"), uv and uv2 both from Uvs; 32-bit
  // indices when 16 do not reach. Main thread.
  std::shared_ptr<Mesh> GetMesh() const;
};

}  // namespace engine::CuttingGame::Objects
