// Cutting meshes: a table of meshes and planes, each cut checked for closed pieces whose volumes
// add up, caps facing out of their piece, and the worked example's exact buffers; cancellation
// through the blocking call and the routine.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/kits/mesh_slicer/mesh_slicer.h"
#include "engine/testing/harness.h"

using namespace engine;
using namespace engine::CuttingGame::Extensions;

namespace {

constexpr int kCap = 1;  // the sources draw sub-mesh 0

// Adds a flat face (a fan from its first point, so convex or seen whole from that point) facing
// `outward`, with vertices of its own.
void AddFace(MeshMaker& m, const std::vector<Vector3>& points, Vector3 outward) {
  std::vector<int> idx;
  for (const Vector3& p : points) idx.push_back(m.AddValues(p, Vector2(p.x, p.y), outward, {1, 0, 0, 1}));
  for (size_t i = 1; i + 1 < points.size(); ++i) {
    int a = idx[0], b = idx[i], c = idx[i + 1];
    if (!MeshExtensions::TriangleNormalCheck(points[0], points[i], points[i + 1], outward)) std::swap(b, c);
    m.AddTriangle(a, b, c, 0);
  }
}

// A closed prism: the outline (in x-y, either way round, convex or seen whole from its first
// point) from z0 to z1.
void AddPrism(MeshMaker& m, const std::vector<Vector2>& outline, float z0, float z1) {
  std::vector<Vector3> bottom, top;
  for (Vector2 p : outline) bottom.push_back({p.x, p.y, z0}), top.push_back({p.x, p.y, z1});
  AddFace(m, bottom, {0, 0, -1});
  AddFace(m, top, {0, 0, 1});
  float twiceArea = 0;
  for (size_t i = 0; i < outline.size(); ++i) {
    Vector2 a = outline[i], b = outline[(i + 1) % outline.size()];
    twiceArea += (a.x + b.x) * (a.y - b.y);
  }
  for (size_t i = 0; i < outline.size(); ++i) {
    Vector2 a = outline[i], b = outline[(i + 1) % outline.size()];
    Vector2 e = b - a;
    // Clockwise (positive area) the outside is to the left of each edge.
    Vector3 out = glm::normalize(twiceArea > 0 ? Vector3(-e.y, e.x, 0) : Vector3(e.y, -e.x, 0));
    AddFace(m, {{a.x, a.y, z0}, {b.x, b.y, z0}, {b.x, b.y, z1}, {a.x, a.y, z1}}, out);
  }
}

MeshMaker Cube(Vector3 at = Vector3(0.0f), float size = 1) {
  MeshMaker m;
  float h = size / 2;
  AddPrism(m, {{at.x - h, at.y - h}, {at.x - h, at.y + h}, {at.x + h, at.y + h}, {at.x + h, at.y - h}}, at.z - h,
           at.z + h);
  return m;
}

// An L of area 3, height 1: volume 3; its outline from point `first` (0 or 3: the corners its
// ends are fans from), so the cap's outline starts elsewhere too.
MeshMaker LPrism(int first = 0) {
  std::vector<Vector2> outline = {{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}};
  std::rotate(outline.begin(), outline.begin() + first, outline.end());
  MeshMaker m;
  AddPrism(m, outline, 0, 1);
  return m;
}

// The mesh's signed volume: positive when closed with its faces turned out.
double Volume(const MeshMaker& m) {
  double v = 0;
  for (const auto& list : m.Submeshes)
    for (size_t k = 0; k + 2 < list.size(); k += 3) {
      glm::dvec3 a = m.Vertices[size_t(list[k])], b = m.Vertices[size_t(list[k + 1])], c = m.Vertices[size_t(list[k + 2])];
      v += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
  return v;
}

// Every edge between welded positions is met as often one way as the other: no hole, no
// crack, no face turned the wrong way.
::testing::AssertionResult Closed(const MeshMaker& m) {
  std::vector<Vector3> welded;
  std::vector<int> id(m.Vertices.size());
  for (size_t i = 0; i < m.Vertices.size(); ++i) {
    size_t w = 0;
    while (w < welded.size() && glm::length(welded[w] - m.Vertices[i]) > 1e-4f) ++w;
    if (w == welded.size()) welded.push_back(m.Vertices[i]);
    id[i] = static_cast<int>(w);
  }
  std::map<std::pair<int, int>, int> edges;
  for (const auto& list : m.Submeshes)
    for (size_t k = 0; k + 2 < list.size(); k += 3)
      for (int e = 0; e < 3; ++e) {
        int a = id[size_t(list[k + size_t(e)])], b = id[size_t(list[k + size_t((e + 1) % 3)])];
        if (a != b) ++edges[{a, b}];
      }
  for (const auto& [e, count] : edges) {
    auto back = edges.find({e.second, e.first});
    int other = back == edges.end() ? 0 : back->second;
    if (other != count) {
      Vector3 p = welded[size_t(e.first)], q = welded[size_t(e.second)];
      return ::testing::AssertionFailure() << "edge (" << p.x << "," << p.y << "," << p.z << ") -> (" << q.x << ","
                                           << q.y << "," << q.z << ") met " << count << " times, back " << other;
    }
  }
  return ::testing::AssertionSuccess();
}

size_t Triangles(const MeshMaker& m, int submesh) {
  return size_t(submesh) < m.Submeshes.size() ? m.Submeshes[size_t(submesh)].size() / 3 : 0;
}

TEST(MeshSlicer, PiecesAreClosedAndTheirVolumesAddUp) {
  MeshMaker degenerate = Cube();
  // Triangles of no area across the plane, two corners at one vertex: on a face, and inside.
  degenerate.AddTriangle(0, 2, 0, 0);
  int a = degenerate.AddValues({-0.5f, 0, 0}, {}, {0, 0, -1}, {1, 0, 0, 1});
  int b = degenerate.AddValues({0.5f, 0, 0}, {}, {0, 0, -1}, {1, 0, 0, 1});
  degenerate.AddTriangle(a, b, b, 0);
  MeshMaker twoCubes = Cube();
  {
    MeshMaker second = Cube({3, 0, 0});
    twoCubes.Add(second);
  }
  const Vector3 corner = glm::normalize(Vector3(1, 1, 1));
  struct Case {
    const char* name;
    MeshMaker mesh;
    Plane blade;
    double leftVolume, rightVolume;
    size_t loops;        // cap outlines (each a polygon of `points` corners)
    size_t capTriangles;  // on each piece
  } cases[] = {
      // 4 crossings of cube edges and 4 of face diagonals: 8 points, 6 triangles.
      {"a cube cut parallel to a face", Cube(), Plane({1, 0, 0}, -0.2f), 0.7, 0.3, 1, 6},
      {"a cube cut through a corner", Cube(), Plane(corner, -1.2f / std::sqrt(3.0f)), 1 - 0.0045, 0.0045, 1, 0},
      {"a cut that misses", Cube(), Plane({0, 1, 0}, -2), 1, 0, 0, 0},
      // 12 points (each side's diagonal adds one), their mean at the inner corner.
      {"a cut through the L: a concave cap", LPrism(), Plane({0, 0, 1}, -0.5f), 1.5, 1.5, 1, 10},
      {"the L from its inner corner", LPrism(3), Plane({0, 0, 1}, -0.5f), 1.5, 1.5, 1, 10},
      {"two cubes: two caps", std::move(twoCubes), Plane({0, 1, 0}, -0.1f), 1.2, 0.8, 2, 12},
      {"degenerate triangles", std::move(degenerate), Plane({1, 0, 0}, -0.1f), 0.6, 0.4, 1, 6},
      // Four vertices lie on the plane (left) and two faces' diagonals along it.
      {"along the cube's diagonal", Cube(), Plane(glm::normalize(Vector3(1, -1, 0)), 0), 0.5, 0.5, 1, 0},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    const double volume = Volume(c.mesh);
    ASSERT_GT(volume, 0.99) << "the fixture is not turned out";
    auto [left, right] = MeshExtensions::CutMeshMaker(c.mesh, c.blade, kCap);
    EXPECT_TRUE(Closed(left));
    EXPECT_TRUE(Closed(right));
    EXPECT_NEAR(Volume(left), c.leftVolume, 1e-4);
    EXPECT_NEAR(Volume(right), c.rightVolume, 1e-4);
    EXPECT_NEAR(Volume(left) + Volume(right), volume, 1e-4);
    if (c.capTriangles) {
      EXPECT_EQ(Triangles(left, kCap), c.capTriangles);
      EXPECT_EQ(Triangles(right, kCap), c.capTriangles);
    }
    if (c.loops == 0) EXPECT_EQ(Triangles(left, kCap) + Triangles(right, kCap), 0u);
    // The caps face out of their piece: along the normal on the left, against it on the right.
    for (auto [piece, sign] : {std::pair{&left, 1.0f}, std::pair{&right, -1.0f}}) {
      if (Triangles(*piece, kCap) == 0) continue;
      for (int i : piece->Submeshes[kCap]) {
        EXPECT_EQ(piece->Normals[size_t(i)], c.blade.normal * sign);
        EXPECT_NEAR(c.blade.GetDistanceToPoint(piece->Vertices[size_t(i)]), 0, 1e-5f);
      }
    }
    for (const MeshMaker* piece : {&left, &right})
      for (const Vector4& t : piece->Tangents) ASSERT_TRUE(std::isfinite(t.x + t.y + t.z + t.w));
  }
}

TEST(MeshSlicer, ACutThatMissesLeavesOnePieceEmpty) {
  auto [left, right] = MeshExtensions::CutMeshMaker(Cube(), Plane({0, 1, 0}, 2), kCap);
  EXPECT_EQ(left.vertexCount(), 0);
  EXPECT_TRUE(left.Submeshes.empty());
  EXPECT_EQ(right.vertexCount(), 24);
  EXPECT_EQ(right.Submeshes.size(), 1u);  // no cap: no cap sub-mesh
  auto [l, r] = MeshExtensions::CutMeshMaker(MeshMaker{}, Plane({0, 1, 0}, 0), kCap);
  EXPECT_EQ(l.vertexCount() + r.vertexCount(), 0);
}

// One triangle across x = 0: vertex 0 alone on the left.
TEST(MeshSlicer, ADividedTriangleKeepsItsWinding) {
  MeshMaker m;
  for (Vector3 p : {Vector3(-1, 0, 0), Vector3(1, 0, 0), Vector3(1, 1, 0)}) m.AddValues(p, Vector2(p), {0, 0, -1}, {1, 0, 0, 1});
  m.AddTriangle(0, 1, 2, 0);
  auto [left, right] = MeshExtensions::CutMeshMaker(m, Plane({1, 0, 0}, 0), kCap);
  EXPECT_EQ(left.Vertices, (std::vector<Vector3>{{-1, 0, 0}, {0, 0, 0}, {0, 0.5f, 0}}));
  EXPECT_EQ(left.Submeshes, (std::vector<std::vector<int>>{{0, 1, 2}}));
  EXPECT_EQ(right.Vertices, (std::vector<Vector3>{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0.5f, 0}}));
  EXPECT_EQ(right.Submeshes, (std::vector<std::vector<int>>{{0, 1, 2, 2, 3, 0}}));
  EXPECT_EQ(right.Uvs[3], Vector2(0, 0.5f));  // interpolated as the position
}

// Loose triangles, each crossing z = 0 along one edge of the L in turn, from its top edge down
// to the inner corner: the cap's outline then starts at that corner, which is also the mean of
// its points (the projection must not collapse there).
TEST(MeshSlicer, ACapWhoseCentreIsOneOfItsCorners) {
  const std::vector<Vector2> outline = {{1, 2}, {1, 1}, {2, 1}, {2, 0}, {0, 0}, {0, 2}};
  MeshMaker m;
  for (size_t i = 0; i < outline.size(); ++i) {
    Vector2 p = outline[i], q = outline[(i + 1) % outline.size()], mid = (p + q) * 0.5f;
    int top = m.AddValues({mid.x, mid.y, 1}, {}, {0, 0, -1}, {1, 0, 0, 1});
    int b = m.AddValues({2 * p.x - mid.x, 2 * p.y - mid.y, -1}, {}, {0, 0, -1}, {1, 0, 0, 1});
    int c = m.AddValues({2 * q.x - mid.x, 2 * q.y - mid.y, -1}, {}, {0, 0, -1}, {1, 0, 0, 1});
    m.AddTriangle(top, b, c, 0);
  }
  auto [left, right] = MeshExtensions::CutMeshMaker(m, Plane({0, 0, 1}, 0), kCap);
  ASSERT_EQ(Triangles(left, kCap), 4u);
  float area = 0;
  const auto& cap = left.Submeshes[kCap];
  for (size_t k = 0; k < cap.size(); k += 3) {
    Vector3 a = left.Vertices[size_t(cap[k])], b = left.Vertices[size_t(cap[k + 1])], c = left.Vertices[size_t(cap[k + 2])];
    EXPECT_TRUE(MeshExtensions::TriangleNormalCheck(a, b, c, {0, 0, 1}));
    area += glm::length(glm::cross(b - a, c - a)) / 2;
  }
  EXPECT_NEAR(area, 3.0f, 1e-4f);
}

TEST(MeshSlicer, BadBuffersFailTheCut) {
  MeshMaker missing = Cube();
  missing.Tangents.pop_back();
  MeshMaker ragged = Cube();
  ragged.Submeshes[0].pop_back();
  MeshMaker past = Cube();
  past.Submeshes[0][0] = 99;
  for (MeshMaker* m : {&missing, &ragged, &past})
    EXPECT_THROW(MeshExtensions::CutMeshMaker(*m, Plane({1, 0, 0}, 0), kCap), std::out_of_range);
  EXPECT_THROW(MeshExtensions::CutMeshMaker(Cube(), Plane({1, 0, 0}, 0), -1), std::out_of_range);
}

struct Host : Behaviour {};

class MeshSlicerOnTheEngine : public ::testing::Test {
 protected:
  std::shared_ptr<Mesh> CubeMesh() {
    auto mesh = MeshExtensions::ToMeshes({Cube(), MeshMaker{}}).first;
    mesh->set_tangents({});  // made by the cut's conversion
    return mesh;
  }
  test::Harness h;
};

TEST_F(MeshSlicerOnTheEngine, CutMakesNamedMeshes) {
  auto pieces = MeshExtensions::Cut(*CubeMesh(), Plane({0, 0, 1}, -0.25f), kCap);
  ASSERT_TRUE(pieces);
  EXPECT_EQ(pieces->first->name(), "Split Mesh Left");
  EXPECT_EQ(pieces->second->name(), "Split Mesh Right");
  EXPECT_EQ(pieces->first->subMeshCount(), 2);
  EXPECT_EQ(pieces->second->GetTriangles(kCap).size(), 6u * 3);
  EXPECT_NEAR(pieces->first->bounds().max().z, 0.25f, 1e-5f);

  CancellationTokenSource cancel;
  cancel.Cancel();
  EXPECT_FALSE(MeshExtensions::Cut(*CubeMesh(), Plane({0, 0, 1}, 0), kCap, cancel.Token()));
  EXPECT_TRUE(h.LogContains("the cut was cancelled"));
  EXPECT_FALSE(MeshExtensions::Cut(*CubeMesh(), Plane({0, 0, 1}, 0), -2));
  EXPECT_TRUE(h.LogContains("the cut failed"));
}

TEST_F(MeshSlicerOnTheEngine, TheRoutineCallsBackOnTheMainThreadUnlessCancelled) {
  auto* host = GameObject::Create("host")->AddComponent<Host>();
  int called = 0;
  MeshPair got;
  host->StartCoroutine(MeshExtensions::CutRoutine(*CubeMesh(), Plane({0, 1, 0}, 0), [&](MeshPair p) {
    EXPECT_TRUE(MainThread::IsMainThread());
    got = std::move(p);
    ++called;
  }, kCap));
  CancellationTokenSource cancel;
  cancel.Cancel();
  host->StartCoroutine(MeshExtensions::CutRoutine(*CubeMesh(), Plane({0, 1, 0}, 0), [&](MeshPair) { ++called; }, kCap,
                                                  cancel.Token()));
  for (int i = 0; i < 200 && !got.first; ++i) {
    h.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  for (int i = 0; i < 5; ++i) h.Step();
  EXPECT_EQ(called, 1);
  ASSERT_TRUE(got.first && got.second);
  EXPECT_EQ(got.second->name(), "Split Mesh Right");
}

}  // namespace
