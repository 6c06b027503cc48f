// Splines in 3D: up vectors turning between anchors, 3D orientation of a follower, and the
// segment pieces built for a drawn path.
#include <gtest/gtest.h>

#include "engine/kits/splines/spline_mesh.h"
#include "engine/kits/splines/splines.h"
#include "engine/physics3d/collider.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/testing/harness.h"
#include "expect_near.h"

using namespace engine;
using namespace engine::splines;

namespace {
void ExpectNear3(Vector3 a, Vector3 b) { ExpectNear(a, b, 1e-3f); }

Spline* Straight(std::vector<std::pair<Vector3, Vector3>> pts) {
  auto* s = GameObject::Create("Path")->AddComponent<Spline>();
  for (auto [p, up] : pts) {
    if (glm::length(up) > 0) s->AddPoint(p, up);
    else s->AddPoint(p);
  }
  return s;
}

TEST(SplineUp, TurnsFromAnchorToAnchorByDistanceHeldPastTheEndsAndSquareToTheTravel) {
  test::Harness h;
  const float r = std::sqrt(0.5f);
  // Along +z, the middle point is no anchor: the up turns over the whole 20 units.
  Spline* s = Straight({{{0, 0, 0}, {0, 1, 0}}, {{0, 0, 10}, {0, 0, 0}}, {{0, 0, 20}, {1, 0, 0}}});
  ASSERT_NEAR(s->length(), 20, 1e-3f);
  struct Case {
    float d;
    Vector3 up;
  } cases[] = {{0, {0, 1, 0}}, {10, {r, r, 0}}, {20, {1, 0, 0}}, {-5, {0, 1, 0}}, {30, {1, 0, 0}},
               {5, {std::sin(Mathf::PI / 8), std::cos(Mathf::PI / 8), 0}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.d);
    ExpectNear3(s->GetUpAtDistance(c.d), c.up);
  }
  // An up leaning along the travel is straightened; the rotation carries forward and up.
  Spline* lean = Straight({{{0, 0, 0}, {1, 1, 0}}, {{10, 0, 0}, {1, 1, 0}}});
  ExpectNear3(lean->GetUpAtDistance(4), {0, 1, 0});
  Quaternion q = lean->GetRotationAtDistance(4);
  ExpectNear3(q * Vector3(0, 0, 1), {1, 0, 0});
  ExpectNear3(q * Vector3(0, 1, 0), {0, 1, 0});
  // No anchors: the spline object's own up, turned with it.
  Spline* plain = Straight({{{0, 0, 0}, {}}, {{0, 0, 10}, {}}});
  plain->transform()->set_rotation(Quat::AngleAxis(90, {0, 0, 1}));
  ExpectNear3(plain->GetUpAtDistance(3), {-1, 0, 0});
  // Control transforms are anchors with their own up.
  auto* a = GameObject::Create("A")->transform();
  auto* b = GameObject::Create("B")->transform();
  b->set_position({0, 0, 10});
  b->set_rotation(Quat::AngleAxis(180, {0, 0, 1}));
  auto* byTransforms = GameObject::Create("ByTransforms")->AddComponent<Spline>();
  byTransforms->controlPoints = {a, b};
  ExpectNear3(byTransforms->GetUpAtDistance(10), {0, -1, 0});
}

TEST(SplineUp, AFollowerOrientedIn3DFacesAlongThePathWithTheSplinesUp) {
  test::Harness h;
  // Up a ramp and round a bend, banked by the anchors.
  Spline* s = Straight({{{0, 0, 0}, {0, 1, 0}}, {{0, 3, 10}, {0, 1, 0}}, {{10, 3, 15}, {-0.5f, 1, 0}}});
  auto* car = GameObject::Create("Car")->AddComponent<SplineController>();
  car->orientToPath3D = true;
  car->speed = 12;
  car->set_spline(s);
  for (int i = 0; i < 40 && car->isMoving; ++i) {
    h.Step(3);
    float d = car->position();
    Transform* t = car->transform();
    ExpectNear3(t->forward(), s->WorldPath().DirectionAtDistance(d));
    ExpectNear3(t->up(), s->GetUpAtDistance(d));
    EXPECT_NEAR(glm::dot(t->up(), t->forward()), 0, 1e-4f);
  }
  EXPECT_FALSE(car->isMoving) << "reached the end";
}

TEST(SplineMesh, BuildsOneFacingUpPiecePerSegmentWithAColliderAndRebuildsOnlyWhatChanged) {
  test::Harness h;
  Spline* s = Straight({{{0, 0, 0}, {0, 1, 0}}, {{0, 0, 4}, {0, 1, 0}}, {{3, 0, 8}, {0, 1, 0}}});
  auto* gen = s->gameObject()->AddComponent<SplineMeshGenerator>();
  gen->width = 2;
  gen->stepsPerSegment = 6;
  gen->autoRebuild = false;
  int created = 0;
  gen->segmentCreated.AddListener([&](GameObject*) { ++created; });
  EXPECT_EQ(gen->Rebuild(), 2);
  EXPECT_EQ(gen->Rebuild(), 0) << "nothing changed";
  auto pieces = gen->segments();
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(created, 2);
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(k);
    GameObject* g = pieces[static_cast<size_t>(k)];
    EXPECT_EQ(g->transform()->parent(), s->transform());
    auto mesh = g->GetComponent<MeshFilter>()->sharedMesh();
    const auto& v = mesh->vertices();
    ASSERT_EQ(v.size(), 14u);
    Transform* t = g->transform();
    for (size_t i = 0; i < v.size(); i += 2)
      EXPECT_NEAR(glm::length(t->TransformPoint(v[i + 1]) - t->TransformPoint(v[i])), 2, 1e-3f) << "the ribbon's width";
    ExpectNear3(t->TransformPoint(v[0]) * 0.5f + t->TransformPoint(v[1]) * 0.5f, s->WorldPath().Control(k));
    auto tris = mesh->triangles();
    ASSERT_EQ(tris.size(), 6u * 6u);
    for (size_t i = 0; i < tris.size(); i += 3) {
      Vector3 a = t->TransformPoint(v[static_cast<size_t>(tris[i])]), b = t->TransformPoint(v[static_cast<size_t>(tris[i + 1])]),
              c = t->TransformPoint(v[static_cast<size_t>(tris[i + 2])]);
      // Clockwise as seen from above (front faces), which left-handed is a cross product up.
      EXPECT_GT(glm::cross(b - a, c - a).y, 0) << "triangle " << i / 3;
    }
    auto* box = g->GetComponent<BoxCollider>();
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->isTrigger());
    Vector3 from = s->WorldPath().Control(k), to = s->WorldPath().Control(k + 1);
    EXPECT_NEAR(box->size().z, glm::length(to - from), 1e-3f);
    ExpectNear3(t->TransformPoint(box->center()), (from + to) * 0.5f);
  }
  // A point drawn on: the first piece stays as it was, the last is built again, one is new.
  GameObject* first = pieces[0];
  auto firstMesh = first->GetComponent<MeshFilter>()->sharedMesh();
  s->AddPoint({6, 0, 8}, {0, 1, 0});
  EXPECT_EQ(gen->Rebuild(), 2);
  EXPECT_EQ(gen->segments().size(), 3u);
  EXPECT_EQ(gen->segments()[0], first);
  EXPECT_EQ(first->GetComponent<MeshFilter>()->sharedMesh(), firstMesh);
  EXPECT_EQ(created, 3);
  // Cleared to one point: no segments, the pieces go at the frame's end.
  s->ClearPoints();
  s->AddPoint({0, 0, 0});
  gen->Rebuild();
  h.Step();
  EXPECT_TRUE(gen->segments().empty());
  EXPECT_EQ(s->transform()->childCount(), 0);
}

}  // namespace
