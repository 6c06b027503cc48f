// The editable mesh buffer: sub-meshes made on demand, extraction by sub-mesh lists, merging,
// flipping and the engine mesh it makes.
#include <gtest/gtest.h>

#include <thread>

#include "engine/kits/mesh_slicer/mesh_maker.h"
#include "engine/testing/harness.h"

using namespace engine;
using CuttingGame::Objects::MeshMaker;

namespace {

// Vertex i at (i, 0, 0) with uv (i, 0), normal (0, 0, -1) and tangent (1, 0, 0, 1).
MeshMaker Numbered(int count) {
  // Since x equals the index, a test can still tell which vertex it was after a copy has
  // renumbered it.
  MeshMaker m;
  for (int i = 0; i < count; ++i)
    EXPECT_EQ(m.AddValues({float(i), 0, 0}, {float(i), 0}, {0, 0, -1}, {1, 0, 0, 1}), i);
  return m;
}

// Returns once the task has ended in whatever way, cancelled included, and doesn't look at the
// result. Callers check the status themselves where it matters.
template <class T>
void Wait(const std::shared_ptr<WorkTask<T>>& task) {
  while (!task->IsDone()) std::this_thread::yield();
}

// Sub-mesh 3 is asked for while the buffer has none, so 0 to 2 are made empty to keep the number
// valid.
TEST(MeshMaker, AddTriangleMakesTheSubMeshesBeforeIt) {
  MeshMaker m = Numbered(3);
  m.AddTriangle(0, 1, 2, 3);
  EXPECT_EQ(m.Submeshes, (std::vector<std::vector<int>>{{}, {}, {}, {0, 1, 2}}));
}

// Kept vertices are numbered by first use across all the lists. In the last case 7, 2 and 5 become
// 0, 1 and 2; the second list then reuses 5 and 2 and adds 8 as 3, which gives 2, 1, 3. An empty
// list in front stays because it holds the numbers of those after it.
TEST(MeshMaker, ExtractKeepsOnlyTheVerticesTheListsUse) {
  struct Case {
    const char* name;
    std::vector<std::vector<int>> lists;
    std::vector<float> oldIndices;  // the kept vertices' x, which is their old index
    std::vector<std::vector<int>> submeshes;
  } cases[] = {
      {"an empty list before", {{}, {5, 6, 7}}, {5, 6, 7}, {{}, {0, 1, 2}}},
      {"an empty list after vanishes", {{5, 6, 7}, {}}, {5, 6, 7}, {{0, 1, 2}}},
      {"a shared vertex is copied once", {{7, 2, 5}, {5, 2, 8}}, {7, 2, 5, 8}, {{0, 1, 2}, {2, 1, 3}}},
  };
  const MeshMaker m = Numbered(9);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MeshMaker out = m.ExtractSubmeshes(c.lists);
    std::vector<float> xs;
    for (const Vector3& v : out.Vertices) xs.push_back(v.x);
    EXPECT_EQ(xs, c.oldIndices);
    EXPECT_EQ(out.Submeshes, c.submeshes);
    ASSERT_EQ(out.Uvs.size(), xs.size());
    // The uv's x is the old index too, so this shows that the attributes moved along with their
    // positions.
    EXPECT_EQ(out.Uvs.back().x, xs.back());
  }
  // Nine vertices have indices 0 to 8, so 9 is the first one out of range.
  EXPECT_THROW(m.ExtractSubmeshes({{0, 1, 9}}), std::out_of_range);
}

TEST(MeshMaker, AddMergesSubMeshByNumber) {
  MeshMaker target = Numbered(2);
  target.AddTriangle(0, 1, 0, 0);
  MeshMaker source = Numbered(3);
  source.Submeshes = {{}, {}, {0, 1, 2}};
  auto task = target.AddAsync(source);
  Wait(task);
  ASSERT_EQ(task->status(), WorkStatus::Completed);
  EXPECT_EQ(target.vertexCount(), 5);
  // The source's indices move up by the 2 vertices the target already had, so 0, 1, 2 become 2, 3,
  // 4. They stay in sub-mesh 2, and an empty sub-mesh 1 fills the gap.
  EXPECT_EQ(target.Submeshes, (std::vector<std::vector<int>>{{0, 1, 0}, {}, {2, 3, 4}}));
}

TEST(MeshMaker, FlippingTwiceRestoresTheBuffer) {
  MeshMaker m = Numbered(4);
  m.AddTriangle(0, 1, 2, 0);
  m.AddTriangle(1, 2, 3, 1);
  auto task = m.FlipTrianglesAsync();
  Wait(task);
  // A flip reverses each index triple and negates the normals but leaves the tangents alone, so a
  // second flip undoes the first.
  EXPECT_EQ(m.Submeshes, (std::vector<std::vector<int>>{{2, 1, 0}, {3, 2, 1}}));
  EXPECT_EQ(m.Normals[0], Vector3(0, 0, 1));
  EXPECT_EQ(m.Tangents[0], Vector4(1, 0, 0, 1));
  m.FlipTriangles();
  EXPECT_EQ(m.Submeshes, (std::vector<std::vector<int>>{{0, 1, 2}, {1, 2, 3}}));
  EXPECT_EQ(m.Normals[0], Vector3(0, 0, -1));

  CancellationTokenSource cancel;
  cancel.Cancel();
  auto cancelled = m.FlipTrianglesAsync(cancel.Token());
  Wait(cancelled);
  EXPECT_EQ(cancelled->status(), WorkStatus::Canceled);
  // A flip cancelled before it starts must leave the triangles as they were.
  EXPECT_EQ(m.Submeshes[0], (std::vector<int>{0, 1, 2}));
}

TEST(MeshMaker, GetMeshCopiesEveryList) {
  test::Harness h;
  MeshMaker empty;
  EXPECT_EQ(empty.GetMesh()->subMeshCount(), 0);
  MeshMaker m = Numbered(4);
  m.AddTriangle(0, 1, 2, 1);
  auto mesh = m.GetMesh();
  EXPECT_EQ(mesh->name(), "Generated Mesh " + std::to_string(mesh->GetInstanceID()));
  EXPECT_EQ(mesh->vertexCount(), 4);
  EXPECT_EQ(mesh->subMeshCount(), 2);
  EXPECT_TRUE(mesh->GetTriangles(0).empty());
  EXPECT_EQ(mesh->GetTriangles(1), (std::vector<int>{0, 1, 2}));
  // `AddValues` was given a single uv per vertex, and the mesh's second channel carries that same
  // value.
  EXPECT_EQ(mesh->uv2()[3], Vector2(3, 0));
  EXPECT_EQ(mesh->tangents().size(), 4u);
}

}  // namespace
