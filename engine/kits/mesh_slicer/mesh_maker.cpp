/*
 * Builds mesh data in memory: parallel vertex attribute arrays plus one index list per sub-mesh,
 * three indices to a triangle. Copying from another maker and pulling out a part both go through
 * AddValues and AddTriangle, and GetMesh turns the result into a Mesh. The long operations poll a
 * cancellation token and throw when it is set. Their Async forms run the same code on a worker
 * against this very maker, so it must stay alive and untouched until the task ends.
 */
#include "engine/kits/mesh_slicer/mesh_maker.h"

#include <stdexcept>
#include <string>

namespace engine::CuttingGame::Objects {

int MeshMaker::AddValues(Vector3 vertex, Vector2 uv, Vector3 normal, Vector4 tangent) {
  int index = vertexCount();
  Vertices.push_back(vertex);
  Uvs.push_back(uv);
  Normals.push_back(normal);
  Tangents.push_back(tangent);
  return index;
}

void MeshMaker::AddTriangle(int index1, int index2, int index3, int submesh) {
  if (submesh < 0) throw std::out_of_range("MeshMaker: negative sub-mesh " + std::to_string(submesh));
  // Missing lists below the wanted one are created empty: sub-mesh 2 on a maker with none leaves
  // three lists. The negative check has to come first, since the cast would turn -1 into a huge
  // size.
  if (Submeshes.size() <= static_cast<size_t>(submesh)) Submeshes.resize(static_cast<size_t>(submesh) + 1);
  Submeshes[static_cast<size_t>(submesh)].insert(Submeshes[static_cast<size_t>(submesh)].end(),
                                                 {index1, index2, index3});
}

void MeshMaker::FlipTriangles(const CancellationToken& token) {
  for (auto& list : Submeshes)
    for (size_t k = 0; k + 2 < list.size(); k += 3) {
      token.ThrowIfCancellationRequested();
      // Swapping the first and last corner reverses the winding, (0, 1, 2) to (2, 1, 0); the
      // normals are negated below to match.
      std::swap(list[k], list[k + 2]);
    }
  for (Vector3& n : Normals) {
    token.ThrowIfCancellationRequested();
    n = -n;
  }
}

MeshMaker MeshMaker::ExtractSubmeshes(const std::vector<std::vector<int>>& submeshes,
                                      const CancellationToken& token) const {
  MeshMaker out;
  // Old index to new, -1 while unused.
  std::vector<int> renumber(Vertices.size(), -1);
  auto vertex = [&](int old) {
    if (old < 0 || static_cast<size_t>(old) >= Vertices.size() || static_cast<size_t>(old) >= Uvs.size() ||
        static_cast<size_t>(old) >= Normals.size() || static_cast<size_t>(old) >= Tangents.size())
      throw std::out_of_range("MeshMaker: vertex " + std::to_string(old) + " is past the attributes");
    int& to = renumber[static_cast<size_t>(old)];
    if (to < 0) {
      token.ThrowIfCancellationRequested();
      auto i = static_cast<size_t>(old);
      to = out.AddValues(Vertices[i], Uvs[i], Normals[i], Tangents[i]);
    }
    return to;
  };
  // This pass numbers the vertices in order of first use: {7, 3, 9} gives 0, 1, 2. Without it the
  // calls inside AddTriangle's argument list would do the numbering, and C++ leaves their order
  // open.
  for (const auto& list : submeshes) {
    token.ThrowIfCancellationRequested();
    for (int i : list) vertex(i);
  }
  for (size_t s = 0; s < submeshes.size(); ++s) {
    const auto& list = submeshes[s];
    for (size_t k = 0; k + 2 < list.size(); k += 3) {
      token.ThrowIfCancellationRequested();
      out.AddTriangle(vertex(list[k]), vertex(list[k + 1]), vertex(list[k + 2]), static_cast<int>(s));
    }
  }
  return out;
}

void MeshMaker::Add(const MeshMaker& source, const CancellationToken& token) {
  // Taken before the append, to shift the source's indices: with 4 vertices here, (0, 1, 2)
  // becomes (4, 5, 6).
  const int offset = vertexCount();
  const size_t n = source.Vertices.size();
  // Checked before anything is appended, so a source that is too short leaves this maker
  // unchanged.
  if (source.Uvs.size() < n || source.Normals.size() < n || source.Tangents.size() < n)
    throw std::out_of_range("MeshMaker: the source's attributes are shorter than its vertices");
  for (size_t i = 0; i < n; ++i) {
    token.ThrowIfCancellationRequested();
    AddValues(source.Vertices[i], source.Uvs[i], source.Normals[i], source.Tangents[i]);
  }
  for (size_t s = 0; s < source.Submeshes.size(); ++s) {
    const auto& list = source.Submeshes[s];
    for (size_t k = 0; k + 2 < list.size(); k += 3) {
      token.ThrowIfCancellationRequested();
      AddTriangle(list[k] + offset, list[k + 1] + offset, list[k + 2] + offset, static_cast<int>(s));
    }
  }
}

std::shared_ptr<WorkTask<void>> MeshMaker::FlipTrianglesAsync(CancellationToken token) {
  return RunOnWorker([this](const CancellationToken& t) { FlipTriangles(t); }, std::move(token));
}

std::shared_ptr<WorkTask<MeshMaker>> MeshMaker::ExtractSubmeshesAsync(std::vector<std::vector<int>> submeshes,
                                                                      CancellationToken token) const {
  return RunOnWorker([this, lists = std::move(submeshes)](const CancellationToken& t) {
    return ExtractSubmeshes(lists, t);
  }, std::move(token));
}

// The source is captured by reference, so it too must outlive the task.
std::shared_ptr<WorkTask<void>> MeshMaker::AddAsync(const MeshMaker& source, CancellationToken token) {
  return RunOnWorker([this, &source](const CancellationToken& t) { Add(source, t); }, std::move(token));
}

std::shared_ptr<Mesh> MeshMaker::GetMesh() const {
  auto mesh = Mesh::Create();
  mesh->set_name("Generated Mesh " + std::to_string(mesh->GetInstanceID()));
  // Indices past the 16-bit range need the wider format, which is set before any triangles go in.
  if (Vertices.size() > static_cast<size_t>(Mesh::kMaxVertices16)) mesh->set_indexFormat(IndexFormat::UInt32);
  mesh->set_vertices(Vertices);
  mesh->set_normals(Normals);
  mesh->set_uv(Uvs);
  mesh->set_uv2(Uvs);
  mesh->set_tangents(Tangents);
  mesh->set_subMeshCount(static_cast<int>(Submeshes.size()));
  for (size_t s = 0; s < Submeshes.size(); ++s) mesh->SetTriangles(Submeshes[s], static_cast<int>(s), false);
  mesh->RecalculateBounds();
  return mesh;
}

}  // namespace engine::CuttingGame::Objects
