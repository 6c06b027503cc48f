#pragma once
// Cuts a mesh in two along a plane and closes each piece with a flat cap. Every triangle goes to
// the side its vertices are on (a vertex on the plane counts as left: the side the normal points
// away from) or is divided along the plane; the rim the cut leaves is chained into loops, each
// triangulated as a polygon in the plane. The left piece's cap faces along the normal, the right
// piece's against it, both in sub-mesh `capSubMeshIndex`, with texture coordinates in mesh units
// around (0.5, 0.5) at the loop's centre.
//
// The work runs on the worker pool and checks its cancellation token at every step; only the
// conversions from and to engine meshes run on the main thread.
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "engine/core/threading.h"
#include "engine/kits/mesh_slicer/mesh_maker.h"
#include "engine/render/mesh.h"

namespace engine::CuttingGame::Extensions {

using Objects::MeshMaker;
// (left, right)
using MeshPair = std::pair<std::shared_ptr<Mesh>, std::shared_ptr<Mesh>>;
using MeshMakerPair = std::pair<MeshMaker, MeshMaker>;

struct MeshExtensions {
  // Cuts on the worker pool while the calling thread waits: "Split Mesh Left" and "Split Mesh
  // Right", or nothing when the cut was cancelled or failed (logged).
  static std::optional<MeshPair> Cut(const Mesh& mesh, const Plane& blade, int capSubMeshIndex,
                                     CancellationToken cancellationToken = {});
  // The same without blocking: a routine that waits for the worker, then hands `callback` the
  // pieces on the main thread. A cancelled or failed cut calls nothing.
  static Routine CutRoutine(const Mesh& mesh, const Plane& blade, std::function<void(MeshPair)> callback,
                            int capSubMeshIndex, CancellationToken cancellationToken = {});
  static std::shared_ptr<WorkTask<MeshMakerPair>> CutTaskAsync(MeshMaker sourceMesh, const Plane& blade,
                                                               int capSubMeshIndex,
                                                               CancellationToken cancellationToken = {});
  // The cut on the calling thread. Throws OperationCanceled once the token is set, and
  // std::out_of_range for attributes shorter than the vertices, a triangle list whose length is
  // not a multiple of 3, an index past the vertices or a negative cap sub-mesh.
  static MeshMakerPair CutMeshMaker(MeshMaker sourceMesh, const Plane& blade, int capSubMeshIndex,
                                    const CancellationToken& cancellationToken = {});

  // The mesh's positions, first uv channel, normals, tangents and sub-meshes. Attributes it lacks
  // are made: uv (0, 0), normals from its faces, tangents (1, 0, 0, 1).
  static MeshMaker ToMeshMaker(const Mesh& mesh);
  // The pieces as engine meshes, named as Cut names them (main thread).
  static MeshPair ToMeshes(const MeshMakerPair& pieces);

  // dot(cross(b - a, c - a), normal) > 0: the triangle a, b, c faces along `normal`.
  static bool TriangleNormalCheck(Vector3 a, Vector3 b, Vector3 c, Vector3 normal);
  // Per corner, the texture's first axis across the triangle made perpendicular to the corner's
  // normal, w = -1 where the second axis runs against cross(normal, tangent). A triangle whose uvs
  // span no area gets a tangent perpendicular to the normal instead.
  static void GetTangentsForTriangle(Vector3 vertice_1, Vector3 vertice_2, Vector3 vertice_3, Vector2 uv_1,
                                     Vector2 uv_2, Vector2 uv_3, Vector3 normal_1, Vector3 normal_2,
                                     Vector3 normal_3, Vector4& tangent_1, Vector4& tangent_2, Vector4& tangent_3);
};

struct EngineExtensions {
  // A routine that waits (checked once a frame) until `wait` is over, then calls `then`.
  static Routine WaitThen(std::shared_ptr<CustomWait> wait, std::function<void()> then);
  // Waits until `task` has finished, then calls `callback` with its result unless it was
  // cancelled or failed.
  template <class T>
  static Routine WaitForTask(std::shared_ptr<WorkTask<T>> task, std::function<void(const T&)> callback) {
    return WaitThen(task, [task, callback = std::move(callback)] {
      if (task->status() == WorkStatus::Completed && callback) callback(task->Result());
    });
  }
};

}  // namespace engine::CuttingGame::Extensions
