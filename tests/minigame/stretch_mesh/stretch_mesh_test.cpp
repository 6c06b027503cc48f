// The elastic mesh: how far a pull moves each vertex, the pull's limit, the settles before the
// snap back, and a new touch during the wobble.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "minigame/stretch_mesh/StretchMesh.h"
#include "engine/input/input.h"
#include "engine/physics3d/physics3d.h"
#include "engine/render/mesh.h"
#include "engine/testing/harness.h"
#include "engine/testing/main_camera.h"

using namespace engine;
using game::ElasticObjects::StretchMesh;

namespace {

// A row of vertices along x at z = 0 (x = 0, 0.5, ..., 3) on a thin box the touch ray hits.
struct Strip {
  StretchMesh* stretch = nullptr;
  std::shared_ptr<Mesh> shared;
  Camera* camera = nullptr;
};

Strip MakeStrip(bool withCollider = true) {
  Strip s;
  BuildScope build;
  s.camera = test::MainCamera();
  auto* g = GameObject::Create("Jelly");
  s.shared = Mesh::Create();
  std::vector<Vector3> v;
  for (int i = 0; i <= 6; ++i) v.push_back({0.5f * static_cast<float>(i), 0, 0});
  s.shared->set_vertices(v);
  s.shared->set_triangles({0, 1, 2, 2, 3, 4, 4, 5, 6});
  g->AddComponent<MeshFilter>()->set_sharedMesh(s.shared);
  if (withCollider) g->AddComponent<BoxCollider>()->set_size({20, 20, 0.02f});
  s.stretch = g->AddComponent<StretchMesh>();
  return s;
}

Vector2 ScreenOf(const Strip& s, Vector3 world) {
  const Vector3 p = s.camera->WorldToScreenPoint(world);
  return {p.x, p.y};
}

float FarthestFromRest(const StretchMesh& m) {
  float most = 0;
  for (size_t i = 0; i < m.modifiedVertices().size(); ++i)
    most = std::max(most, Vec3::Distance(m.modifiedVertices()[i], m.originalVertices()[i]));
  return most;
}

TEST(StretchMesh, EachVertexFollowsThePullByItsShareOfTheRadius) {
  test::Harness h;
  Strip s = MakeStrip();
  s.stretch->_influenceRadius = 2.0f;
  h.Step();
  // Pulled up by 1 from x = 0: the vertex there moves 1, at x = 1 (half the radius) 0.5, at
  // x = 2 (the radius) and beyond not at all.
  s.stretch->StretchMeshFromPoint({0, 0, 0}, {0, 1, 0});
  struct Case { size_t vertex; float up; };
  for (const Case c : {Case{0, 1.0f}, Case{1, 0.75f}, Case{2, 0.5f}, Case{3, 0.25f}, Case{4, 0.0f}, Case{6, 0.0f}})
    EXPECT_NEAR(s.stretch->modifiedVertices()[c.vertex].y, c.up, 1e-5f) << "vertex " << c.vertex;
  // The mesh drawn is the stretched one, the shared mesh untouched.
  EXPECT_NEAR(s.stretch->GetComponent<MeshFilter>()->mesh()->vertices()[0].y, 1.0f, 1e-5f);
  EXPECT_EQ(s.shared->vertices()[0].y, 0.0f);
}

TEST(StretchMesh, ALongPullStopsAtItsLimitAndSaysSoOnceOnEntering) {
  test::Harness h;
  Strip s = MakeStrip();
  h.Step();
  int starts = 0, updates = 0;
  s.stretch->OnMaxStretchStart.AddListener([&] { ++starts; });
  s.stretch->OnMaxStretchUpdate.AddListener([&] { ++updates; });
  for (float pull : {1.0f, 3.0f, 3.5f, 4.0f}) s.stretch->StretchMeshFromPoint({0, 0, 0}, {0, pull, 0});
  EXPECT_NEAR(s.stretch->modifiedVertices()[0].y, 2.0f, 1e-5f);
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(updates, 3);
  // Back under the limit and out again: a second start.
  s.stretch->StretchMeshFromPoint({0, 0, 0}, {0, 1, 0});
  EXPECT_FALSE(s.stretch->isAtMaxStretch());
  s.stretch->StretchMeshFromPoint({0, 0, 0}, {0, 5, 0});
  EXPECT_EQ(starts, 2);
}

// Pull, let go, and count the settles until the mesh is exactly at rest again.
struct SettleCase {
  int oscillationCount;
};
class Settles : public ::testing::TestWithParam<SettleCase> {};

TEST_P(Settles, TheMeshSettlesSoManyTimesThenSnapsExactlyBack) {
  test::Harness h;
  Strip s = MakeStrip();
  s.stretch->_oscillationCount = GetParam().oscillationCount;
  s.stretch->_oscillationDecay = 1.0f;
  // Several frames a pass, so passes are still walking the array when the mesh snaps back.
  s.stretch->_batchSize = 2;
  h.Step();
  int started = 0, released = 0, ripples = 0;
  s.stretch->OnStretchStart.AddListener([&] { ++started; });
  s.stretch->OnStretchReleased.AddListener([&] { ++released; });
  s.stretch->OnRippleEffectUpdate.AddListener([&] { ++ripples; });
  InputFeed::PointerDown(ScreenOf(s, {1, 0, 0}));
  h.Step();
  ASSERT_TRUE(s.stretch->isDragging());
  InputFeed::PointerMove(ScreenOf(s, {1, 1.5f, 0}));
  h.Step(2);
  EXPECT_GT(FarthestFromRest(*s.stretch), 1.0f);
  InputFeed::PointerUp(ScreenOf(s, {1, 1.5f, 0}));
  h.Step();
  EXPECT_FALSE(s.stretch->isDragging());
  // Between settles the flag is down for a moment; the snap alone puts the rest shape back exactly.
  ASSERT_TRUE(h.StepUntil([&] { return s.stretch->modifiedVertices() == s.stretch->originalVertices(); }, 30.0));
  EXPECT_FALSE(s.stretch->isReturning());
  EXPECT_EQ(s.stretch->settleCycles(), GetParam().oscillationCount);
  EXPECT_EQ(started, 1);
  EXPECT_EQ(released, 1);
  EXPECT_GT(ripples, 0);
  // Exactly the rest shape, and it stays so while the passes still walking the array finish.
  h.Step(10);
  EXPECT_EQ(s.stretch->modifiedVertices(), s.stretch->originalVertices());
}

INSTANTIATE_TEST_SUITE_P(Counts, Settles, ::testing::Values(SettleCase{1}, SettleCase{3}));

TEST(StretchMesh, ATouchDuringTheWobbleStartsANewPullFromWhereTheMeshIs) {
  test::Harness h;
  Strip s = MakeStrip();
  h.Step();
  InputFeed::PointerDown(ScreenOf(s, {1, 0, 0}));
  h.Step();
  InputFeed::PointerMove(ScreenOf(s, {1, 1.5f, 0}));
  h.Step(2);
  InputFeed::PointerUp(ScreenOf(s, {1, 1.5f, 0}));
  h.Step(3);
  ASSERT_TRUE(s.stretch->isReturning());
  InputFeed::PointerDown(ScreenOf(s, {1, 0, 0}));
  h.Step();
  EXPECT_TRUE(s.stretch->isDragging());
  EXPECT_FALSE(s.stretch->isReturning());
  // Nothing moves while the finger rests: the wobble stopped where it was.
  const std::vector<Vector3> held = s.stretch->modifiedVertices();
  h.Step(5);
  EXPECT_EQ(s.stretch->modifiedVertices(), held);
  InputFeed::PointerUp(ScreenOf(s, {1, 0, 0}));
  h.Step();
}

TEST(StretchMesh, ATouchOverNothingIsTestedAtTheWorldOrigin) {
  test::Harness h;
  Strip s = MakeStrip(/*withCollider=*/false);
  h.Step();
  // The strip's first vertex is at the origin.
  InputFeed::PointerDown(ScreenOf(s, {3, 4, 0}));
  h.Step();
  EXPECT_TRUE(s.stretch->isDragging());
  InputFeed::PointerUp(ScreenOf(s, {3, 4, 0}));
  h.Step();
}

TEST(StretchMesh, ATouchAwayFromTheMeshDoesNothing) {
  test::Harness h;
  Strip s = MakeStrip();
  s.stretch->transform()->set_position({5, 0, 0});
  h.Step();
  int started = 0;
  s.stretch->OnStretchStart.AddListener([&] { ++started; });
  InputFeed::PointerDown(ScreenOf(s, {0, 3, 0}));
  h.Step();
  EXPECT_FALSE(s.stretch->isDragging());
  EXPECT_EQ(started, 0);
  InputFeed::PointerUp(ScreenOf(s, {0, 3, 0}));
  h.Step();
}

TEST(StretchMesh, WithoutAMeshItSaysSoAndDoesNothing) {
  test::Harness h;
  StretchMesh* stretch = nullptr;
  {
    BuildScope build;
    test::MainCamera();
    stretch = GameObject::Create("Empty")->AddComponent<StretchMesh>();
  }
  h.Step();
  EXPECT_TRUE(h.LogContains("StretchMesh on Empty has no mesh to stretch"));
  InputFeed::PointerDown({10, 10});
  h.Step();
  EXPECT_FALSE(stretch->isDragging());
  stretch->ResetMesh();
  InputFeed::PointerUp({10, 10});
  h.Step();
}

}  // namespace
