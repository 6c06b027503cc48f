/*
 * Splits a triangle mesh by a plane into two closed pieces, with entry points that block, run as a
 * routine or stay on the calling thread. Cut and CutRoutine copy the engine mesh into a MeshMaker,
 * send it through CutTaskAsync to a worker, and turn the finished pair back into engine meshes.
 * CutMeshMaker does the geometry on one growing buffer: it sorts or divides the triangles,
 * appending new rim vertices in pairs, then reads those pairs back as segments for ChainRim. The
 * loops become a cap that is added to the left piece, flipped, then added to the right.
 */
#include "engine/kits/mesh_slicer/mesh_slicer.h"

#include <chrono>
#include <cmath>
#include <deque>
#include <limits>
#include <stdexcept>
#include <string>
#include <thread>

#include "engine/core/log.h"
#include "engine/kits/mesh_slicer/geometry.h"

namespace engine::CuttingGame::Extensions {
namespace {

// Rim points closer than this (squared) are one point.
constexpr float kSamePoint = 1e-10f;

bool Same(const Vector3& a, const Vector3& b) {
  Vector3 d = a - b;
  // Squared lengths spare a square root: 1e-10 squared means points less than 0.00001 units apart.
  // A NaN coordinate matches nothing.
  return glm::dot(d, d) < kSamePoint;
}

// The point where the edge from L to X meets the plane, its attributes interpolated alike.
int RimVertex(MeshMaker& m, int l, int x, const Vector3& n, float d) {
  const auto li = static_cast<size_t>(l), xi = static_cast<size_t>(x);
  // With dot(from, n) + d = 1 and X at -3 on an edge of length 4 along the normal, k is -1, along
  // is 1 and t is 0.25, so the new vertex sits a quarter of the way to X.
  const Vector3 from = m.Vertices[li];
  const Vector3 e = m.Vertices[xi] - from;
  const float len = glm::length(e);
  // An edge too short to give a direction leaves k at 0, so t becomes 0 and the rim vertex copies
  // L. The clamp on t keeps rounding from placing the point outside the edge.
  const Vector3 dir = len > 1e-5f ? e / len : Vector3(0.0f);
  const float k = glm::dot(dir, n);
  // An edge along the plane meets it where it starts.
  const float along = std::abs(k) < 8 * std::numeric_limits<float>::denorm_min() ? 0.0f : (-glm::dot(from, n) - d) / k;
  const float t = len > 0 ? std::clamp(along / len, 0.0f, 1.0f) : 0.0f;
  const Vector2 uv = glm::mix(m.Uvs[li], m.Uvs[xi], t);
  const Vector3 normal = glm::mix(m.Normals[li], m.Normals[xi], t);
  const Vector4 tangent = glm::mix(m.Tangents[li], m.Tangents[xi], t);
  // Each call appends its own vertex, even for an edge shared by two triangles. CutMeshMaker
  // relies on this: a divided triangle adds exactly two vertices, next to each other.
  return m.AddValues(from + e * t, uv, normal, tangent);
}

// The rim segments (pairs of points) chained into loops of more than two points: a closed loop
// without its repeated first point, or an open chain.
std::vector<std::vector<Vector3>> ChainRim(std::vector<std::pair<Vector3, Vector3>> work, const CancellationToken& token) {
  std::vector<std::vector<Vector3>> loops;
  // A deque, because the chain grows at both ends: a segment may continue it from its last point
  // or lead into its first.
  std::deque<Vector3> loop;
  while (!work.empty()) {
    token.ThrowIfCancellationRequested();
    loop.assign({work.front().first, work.front().second});
    work.erase(work.begin());
    while (true) {
      token.ThrowIfCancellationRequested();
      bool joined = false;
      for (size_t i = 0; i < work.size(); ++i) {
        token.ThrowIfCancellationRequested();
        // These names refer into `work`, so the far point is pushed before the segment is erased,
        // and the scan restarts after the erase. Segments have no direction: with the loop A, B
        // the segment (C, B) matches by its second point and gives A, B, C.
        const auto& [a, q] = work[i];
        if (Same(a, loop.back())) loop.push_back(q);
        else if (Same(q, loop.back())) loop.push_back(a);
        else if (Same(a, loop.front())) loop.push_front(q);
        else if (Same(q, loop.front())) loop.push_front(a);
        else continue;
        work.erase(work.begin() + static_cast<std::ptrdiff_t>(i));
        joined = true;
        break;
      }
      // Segments AB, BC and CA build A, B, C, A; dropping the front leaves B, C, A, which passes
      // the size test below. A chain that nothing extends ends open, and with only two points it
      // is discarded, having no area to cap.
      if (Same(loop.front(), loop.back())) {
        loop.pop_front();
        break;
      }
      if (!joined) break;
    }
    if (loop.size() > 2) loops.emplace_back(loop.begin(), loop.end());
  }
  return loops;
}

// A unit vector perpendicular to `n`.
Vector3 AnyPerpendicular(const Vector3& n) {
  // Crossing `n` with a nearly parallel axis would give a vector close to zero, so a normal near x
  // uses y instead. A zero normal falls through to (1, 0, 0).
  Vector3 axis = std::abs(n.x) < 0.9f ? Vector3(1, 0, 0) : Vector3(0, 1, 0);
  Vector3 t = glm::cross(n, axis);
  float len = glm::length(t);
  return len > 0 ? t / len : Vector3(1, 0, 0);
}

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Runs before any cutting, since the later steps index the attribute lists with these values
// without a bounds check of their own.
void CheckAttributes(const MeshMaker& m) {
  const size_t n = m.Vertices.size();
  if (m.Uvs.size() < n || m.Normals.size() < n || m.Tangents.size() < n)
    throw std::out_of_range("the mesh lacks uvs, normals or tangents for some vertices");
  for (const auto& list : m.Submeshes) {
    if (list.size() % 3 != 0) throw std::out_of_range("a sub-mesh's index count is not a multiple of 3");
    for (int i : list)
      if (i < 0 || static_cast<size_t>(i) >= n) throw std::out_of_range("index " + std::to_string(i) + " is past the vertices");
  }
}

}  // namespace

bool MeshExtensions::TriangleNormalCheck(Vector3 a, Vector3 b, Vector3 c, Vector3 normal) {
  // For a = (0, 0, 0), b = (1, 0, 0), c = (0, 1, 0) the cross product is (0, 0, 1), so a normal of
  // (0, 0, 1) gives true. Swapping two corners gives false, as does a triangle without area.
  return glm::dot(glm::cross(b - a, c - a), normal) > 0;
}

void MeshExtensions::GetTangentsForTriangle(Vector3 vertice_1, Vector3 vertice_2, Vector3 vertice_3, Vector2 uv_1,
                                            Vector2 uv_2, Vector2 uv_3, Vector3 normal_1, Vector3 normal_2,
                                            Vector3 normal_3, Vector4& tangent_1, Vector4& tangent_2,
                                            Vector4& tangent_3) {
  const Vector3 e1 = vertice_2 - vertice_1, e2 = vertice_3 - vertice_1;
  const Vector2 d1 = uv_2 - uv_1, d2 = uv_3 - uv_1;
  // Uvs without area make this division infinite; nothing is tested here, because the infinity or
  // NaN carries into `s` and `w` and `corner` catches it there.
  const float r = 1.0f / (d1.x * d2.y - d1.y * d2.x);
  const Vector3 s = (e1 * d2.y - e2 * d1.y) * r;
  const Vector3 w = (e2 * d1.x - e1 * d2.x) * r;
  auto corner = [&](Vector3 normal) {
    float nl = glm::length(normal);
    Vector3 n = nl > 0 ? normal / nl : Vector3(0, 0, -1);
    // Removes the part of `s` that lies along the normal, leaving a tangent in the surface. The
    // test below is written as !(tl > ...) so that a NaN length also takes the fallback.
    Vector3 t = s - n * glm::dot(n, s);
    float tl = glm::length(t);
    if (!Finite(t) || !(tl > 1e-12f)) return Vector4(AnyPerpendicular(n), 1.0f);
    t /= tl;
    return Vector4(t, Finite(w) && glm::dot(glm::cross(n, t), w) < 0 ? -1.0f : 1.0f);
  };
  tangent_1 = corner(normal_1);
  tangent_2 = corner(normal_2);
  tangent_3 = corner(normal_3);
}

// The result owns copies of all the data, so a worker can cut it without touching the engine mesh.
// Attribute lists longer than the vertices are trimmed, keeping one entry per vertex.
MeshMaker MeshExtensions::ToMeshMaker(const Mesh& mesh) {
  MeshMaker m;
  const size_t n = mesh.vertices().size();
  m.Vertices = mesh.vertices();
  if (mesh.uv().size() >= n) m.Uvs.assign(mesh.uv().begin(), mesh.uv().begin() + static_cast<std::ptrdiff_t>(n));
  else m.Uvs.assign(n, Vector2(0.0f));
  if (mesh.normals().size() >= n) {
    m.Normals.assign(mesh.normals().begin(), mesh.normals().begin() + static_cast<std::ptrdiff_t>(n));
  } else {
    // The normals are computed on a copy because `mesh` is const and must stay as it was. The
    // resize then guarantees one normal per vertex.
    Mesh copy(mesh);
    copy.RecalculateNormals();
    m.Normals = copy.normals();
    m.Normals.resize(n, Vector3(0, 0, -1));
  }
  if (mesh.tangents().size() >= n)
    m.Tangents.assign(mesh.tangents().begin(), mesh.tangents().begin() + static_cast<std::ptrdiff_t>(n));
  else
    m.Tangents.assign(n, Vector4(1, 0, 0, 1));
  for (int s = 0; s < mesh.subMeshCount(); ++s) {
    const auto& idx = mesh.indices(s);
    m.Submeshes.emplace_back(idx.begin(), idx.end());
  }
  return m;
}

// Takes the buffer by value because rim vertices are appended to it; a caller that still needs its
// mesh passes a copy. When no triangle crosses the plane there are no loops, the cap stays empty
// and one piece may have no triangles.
MeshMakerPair MeshExtensions::CutMeshMaker(MeshMaker src, const Plane& blade, int capSubMeshIndex,
                                           const CancellationToken& token) {
  token.ThrowIfCancellationRequested();
  CheckAttributes(src);
  if (capSubMeshIndex < 0) throw std::out_of_range("negative cap sub-mesh " + std::to_string(capSubMeshIndex));
  const Vector3 n = blade.normal;
  const float d = blade.distance;
  const size_t sourceCount = src.Vertices.size();
  std::vector<float> side(sourceCount);
  // Signed height over the plane for a unit normal: with normal (0, 1, 0) and distance -2, a
  // vertex at y = 3 gets 1 (right) and one at y = 2 gets 0 (left). Only source vertices have an
  // entry, so rim vertices must never be looked up here.
  for (size_t i = 0; i < sourceCount; ++i) side[i] = glm::dot(n, src.Vertices[i]) + d;

  std::vector<std::vector<int>> leftSubmeshes, rightSubmeshes;
  leftSubmeshes.reserve(src.Submeshes.size());
  rightSubmeshes.reserve(src.Submeshes.size());
  int rimCount = 0;
  for (size_t s = 0; s < src.Submeshes.size(); ++s) {
    token.ThrowIfCancellationRequested();
    const std::vector<int>& list = src.Submeshes[s];
    auto& left = leftSubmeshes.emplace_back();
    auto& right = rightSubmeshes.emplace_back();
    left.reserve(list.size());
    right.reserve(list.size());
    for (size_t k = 0; k + 2 < list.size(); k += 3) {
      token.ThrowIfCancellationRequested();
      const int a = list[k], b = list[k + 1], c = list[k + 2];
      const bool ra = side[static_cast<size_t>(a)] > 0, rb = side[static_cast<size_t>(b)] > 0,
                 rc = side[static_cast<size_t>(c)] > 0;
      // All three corners on one side: the triangle moves over whole, with its vertices still
      // shared with its neighbours.
      if (ra == rb && rb == rc) {
        auto& to = ra ? right : left;
        to.insert(to.end(), {a, b, c});
        continue;
      }
      // The lone corner first, the winding kept.
      int l = c, bb = a, cc = b;
      // Exactly one corner differs from the other two, and the triangle is rotated to start with
      // it. If only b is on the right, (a, b, c) is read as (b, c, a), which keeps its winding.
      if (ra != rb && ra != rc) l = a, bb = b, cc = c;
      else if (rb != ra && rb != rc) l = b, bb = c, cc = a;
      const int p1 = RimVertex(src, l, bb, n, d);
      const int p2 = RimVertex(src, l, cc, n, d);
      rimCount += 2;
      auto& lone = side[static_cast<size_t>(l)] > 0 ? right : left;
      auto& pair = side[static_cast<size_t>(l)] > 0 ? left : right;
      // The lone corner keeps a small triangle; the other side is a four-cornered rest, split
      // along the line from p1 to cc. Both follow the order l, bb, cc, so the faces keep their
      // direction.
      lone.insert(lone.end(), {l, p1, p2});
      pair.insert(pair.end(), {p1, bb, cc, cc, p2, p1});
    }
  }

  // Rim segments of no length (from triangles of no area) join nothing.
  std::vector<std::pair<Vector3, Vector3>> segments;
  segments.reserve(static_cast<size_t>(rimCount / 2));
  // Everything past `sourceCount` is a rim vertex, stored as p1, p2 per divided triangle, so
  // stepping by two yields one segment each. Adding any other vertex to `src` before this point
  // would break the pairing.
  for (size_t i = sourceCount; i + 1 < src.Vertices.size(); i += 2)
    if (!Same(src.Vertices[i], src.Vertices[i + 1])) segments.emplace_back(src.Vertices[i], src.Vertices[i + 1]);
  const auto loops = ChainRim(std::move(segments), token);

  MeshMaker capMesh;
  std::vector<Vector2> polygon2D;
  for (const std::vector<Vector3>& polygon : loops) {
    token.ThrowIfCancellationRequested();
    Vector3 centre(0.0f);
    for (const Vector3& p : polygon) centre += p;
    centre /= static_cast<float>(polygon.size());
    // The first axis towards the first point away from the centre (a concave outline's centre
    // can be one of its points).
    Vector3 u = AnyPerpendicular(n);
    for (const Vector3& p : polygon)
      if (float ul = glm::length(p - centre); ul > 1e-5f) {
        u = (p - centre) / ul;
        break;
      }
    // `u` and `v` span the plane, so the two dot products flatten the loop for the triangulator.
    // The same 2D points then serve as the cap's uvs, which is why 0.5 is added.
    const Vector3 v = glm::cross(u, n);
    polygon2D.clear();
    for (const Vector3& p : polygon) polygon2D.emplace_back(glm::dot(p - centre, v) + 0.5f, glm::dot(p - centre, u) + 0.5f);
    const std::vector<int> triangles = MathExtensions::Geometry::TriangulateNonConvexPolygon(polygon2D, token);
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
      int i = triangles[t], j = triangles[t + 1], k = triangles[t + 2];
      const auto P = [&](int x) { return polygon[static_cast<size_t>(x)]; };
      // The triangulator's winding in 2D need not match the normal, so each triangle is turned to
      // face along `n` if it doesn't. This comes before the tangents and AddValues, so they use
      // the final corner order.
      if (!TriangleNormalCheck(P(i), P(j), P(k), n)) std::swap(i, k);
      const auto UV = [&](int x) { return polygon2D[static_cast<size_t>(x)]; };
      Vector4 ti, tj, tk;
      GetTangentsForTriangle(P(i), P(j), P(k), UV(i), UV(j), UV(k), n, n, n, ti, tj, tk);
      // Cap corners get vertices of their own instead of sharing the rim's, because their normal
      // is the plane's and the edge must stay hard.
      int a = capMesh.AddValues(P(i), UV(i), n, ti);
      int b = capMesh.AddValues(P(j), UV(j), n, tj);
      int c = capMesh.AddValues(P(k), UV(k), n, tk);
      capMesh.AddTriangle(a, b, c, capSubMeshIndex);
    }
  }

  // `src` holds source and rim vertices together by now; each extraction keeps just those its own
  // triangles use.
  MeshMaker leftSide = src.ExtractSubmeshes(leftSubmeshes, token);
  MeshMaker rightSide = src.ExtractSubmeshes(rightSubmeshes, token);
  leftSide.Add(capMesh, token);
  // The left piece must receive the cap before this flip, as the flip changes `capMesh` in place
  // for the right piece.
  capMesh.FlipTriangles(token);
  rightSide.Add(capMesh, token);
  return {std::move(leftSide), std::move(rightSide)};
}

std::shared_ptr<WorkTask<MeshMakerPair>> MeshExtensions::CutTaskAsync(MeshMaker sourceMesh, const Plane& blade,
                                                                      int capSubMeshIndex,
                                                                      CancellationToken token) {
  // The steps run one after another on this worker: waiting on further workers from a worker
  // could starve the pool.
  return RunOnWorker([source = std::move(sourceMesh), blade, capSubMeshIndex](const CancellationToken& t) mutable {
    return CutMeshMaker(std::move(source), blade, capSubMeshIndex, t);
  }, std::move(token));
}

MeshPair MeshExtensions::ToMeshes(const MeshMakerPair& pieces) {
  MeshPair out{pieces.first.GetMesh(), pieces.second.GetMesh()};
  out.first->set_name("Split Mesh Left");
  out.second->set_name("Split Mesh Right");
  return out;
}

namespace {
// A cancelled cut is logged as information and a failed one as a warning. Rethrowing the stored
// exception is how its text is reached; one not derived from std::exception keeps "unknown
// failure".
void LogFailure(const char* where, const WorkTask<MeshMakerPair>& task) {
  if (task.status() == WorkStatus::Canceled) {
    log::Info(std::string(where) + ": the cut was cancelled");
    return;
  }
  std::string why = "unknown failure";
  try {
    if (auto e = task.exception()) std::rethrow_exception(e);
  } catch (const std::exception& e) {
    why = e.what();
  } catch (...) {
  }
  log::Warning(std::string(where) + ": the cut failed: " + why);
}
}  // namespace

std::optional<MeshPair> MeshExtensions::Cut(const Mesh& mesh, const Plane& blade, int capSubMeshIndex,
                                            CancellationToken token) {
  auto task = CutTaskAsync(ToMeshMaker(mesh), blade, capSubMeshIndex, std::move(token));
  while (!task->IsDone()) std::this_thread::sleep_for(std::chrono::microseconds(50));
  // Checked before Result, because only a completed task has pieces to convert.
  if (task->status() != WorkStatus::Completed) {
    LogFailure("MeshExtensions.Cut", *task);
    return std::nullopt;
  }
  return ToMeshes(task->Result());
}

Routine MeshExtensions::CutRoutine(const Mesh& mesh, const Plane& blade, std::function<void(MeshPair)> callback,
                                   int capSubMeshIndex, CancellationToken token) {
  // This function is no coroutine itself, so the mesh is copied and the work started during the
  // call, not when the routine first runs. The caller may change or drop `mesh` afterwards.
  auto task = CutTaskAsync(ToMeshMaker(mesh), blade, capSubMeshIndex, std::move(token));
  return EngineExtensions::WaitForTask<MeshMakerPair>(task, [callback = std::move(callback)](const MeshMakerPair& pieces) {
    if (callback) callback(ToMeshes(pieces));
  });
}

// Not a template: the coroutine is compiled here once.
Routine EngineExtensions::WaitThen(std::shared_ptr<CustomWait> wait, std::function<void()> then) {
  // Both parameters are taken by value, so the coroutine's frame keeps them alive across the wait.
  co_await wait;
  if (then) then();
}

}  // namespace engine::CuttingGame::Extensions
