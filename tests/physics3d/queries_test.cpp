/*
 * Runs scene queries against placed colliders and compares each answer with a figure worked out
 * from the shapes' surfaces, not their centres. Many tests share the row built by MakeRow; where
 * inputs differ but the call does not, a local Case table feeds one loop and SCOPED_TRACE names
 * the failing entry. Most tests query right after creating or changing colliders, with no step in
 * between, so a query has to see the scene as it stands.
 */
#include "engine/core/gameobject.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/physics3d/physics_raycaster.h"
#include "physics_fixture.h"

namespace p3dtest {
namespace {

using Queries3D = PhysicsTest;
using ::testing::ElementsAre;

// A row along +x: a box at 5, a trigger at 10 (layer 9), a ball at 15 on layer 8.
struct Row {
  // Sizes are full widths, so this spans x 4.5 to 5.5 and a ray from the origin meets it at 4.5.
  BoxCollider* box;
  BoxCollider* trigger;
  SphereCollider* ball;
};
// Creates box, trigger and ball in that order, which the overlap test relies on when it compares
// results.
Row MakeRow() {
  Row r;
  r.box = Box("Box", {5, 0, 0}, Vector3(1));
  r.trigger = Box("Trigger", {10, 0, 0}, Vector3(1));
  r.trigger->set_isTrigger(true);
  r.trigger->gameObject()->set_layer(9);
  r.ball = Ball("Ball", {15, 0, 0}, 0.5f);
  r.ball->gameObject()->set_layer(8);
  return r;
}

TEST_F(Queries3D, RaycastFindsTheNearestColliderItMayHit) {
  MakeRow();
  struct Case {
    const char* name;
    Vector3 origin, dir;
    float maxDistance;
    int mask;
    QueryTriggerInteraction q;
    const char* hit;  // null: no hit
    float distance;
  };
  const int all = Physics::AllLayers;
  // Distances come from the faces: starting at x 7, the trigger is met at 9.5, 2.5 away, and with
  // triggers ignored the ball at 14.5, 7.5 away. From x 20 going back, the ball's far side at 15.5
  // gives 4.5. A limit of 4.0 ends before the box at 4.5.
  const Case cases[] = {
      {"first box", {0, 0, 0}, {1, 0, 0}, Mathf::Infinity, all, QueryTriggerInteraction::UseGlobal, "Box", 4.5f},
      {"unnormalised direction", {0, 0, 0}, {7, 0, 0}, Mathf::Infinity, all, QueryTriggerInteraction::UseGlobal, "Box", 4.5f},
      {"too short", {0, 0, 0}, {1, 0, 0}, 4.0f, all, QueryTriggerInteraction::UseGlobal, nullptr, 0},
      {"trigger next", {7, 0, 0}, {1, 0, 0}, Mathf::Infinity, all, QueryTriggerInteraction::UseGlobal, "Trigger", 2.5f},
      {"trigger ignored", {7, 0, 0}, {1, 0, 0}, Mathf::Infinity, all, QueryTriggerInteraction::Ignore, "Ball", 7.5f},
      {"mask skips the box", {0, 0, 0}, {1, 0, 0}, Mathf::Infinity, 1 << 8, QueryTriggerInteraction::UseGlobal, "Ball", 14.5f},
      {"backwards", {20, 0, 0}, {-1, 0, 0}, Mathf::Infinity, all, QueryTriggerInteraction::UseGlobal, "Ball", 4.5f},
      {"wide of the row", {0, 2, 0}, {1, 0, 0}, Mathf::Infinity, all, QueryTriggerInteraction::UseGlobal, nullptr, 0},
      {"zero direction", {0, 0, 0}, {0, 0, 0}, Mathf::Infinity, all, QueryTriggerInteraction::UseGlobal, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RaycastHit hit;
    bool any = Physics::Raycast(c.origin, c.dir, hit, c.maxDistance, c.mask, c.q);
    EXPECT_EQ(any, c.hit != nullptr);
    // The checks below need a hit, and the zero direction, which expects none, could not be
    // normalised.
    if (!c.hit) continue;
    EXPECT_EQ(NameOf(hit.collider), c.hit);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    EXPECT_NEAR(glm::dot(hit.normal, glm::normalize(c.dir)), -1, 1e-3f);
    EXPECT_NEAR(glm::distance(hit.point, c.origin + glm::normalize(c.dir) * c.distance), 0, 1e-3f);
  }
  // The default mask leaves out the ignore-raycast layer; the global switch leaves out triggers.
  Physics::set_queriesHitTriggers(false);
  // The static switch may only change after the table, whose "trigger next" entry expects
  // UseGlobal to report triggers.
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vector3(7, 0, 0), Vector3(1, 0, 0), hit));
  EXPECT_EQ(NameOf(hit.collider), "Ball");
}

TEST_F(Queries3D, RaycastAllListsEachColliderOnceNearestFirst) {
  auto row = MakeRow();
  auto* rb = Body(row.box, true);
  (void)rb;
  auto hits = Physics::RaycastAll(Ray({0, 0, 0}, {1, 0, 0}));
  std::vector<std::string> names;
  for (auto& h2 : hits) names.push_back(NameOf(h2.collider));
  EXPECT_THAT(names, ElementsAre("Box", "Trigger", "Ball"));
  EXPECT_EQ(hits[0].rigidbody(), rb);
  std::vector<RaycastHit> buf;
  // Within 12 units lie the box at 4.5 and the trigger at 9.5, but not the ball at 14.5.
  EXPECT_EQ(Physics::RaycastNonAlloc(Ray({0, 0, 0}, {1, 0, 0}), buf, 12), 2);
}

TEST_F(Queries3D, SphereCastMeetsWhatARayWouldMiss) {
  MakeRow();
  struct Case {
    const char* name;
    Vector3 origin;
    float radius;
    const char* hit;
    float distance;
  };
  // Distance is how far the sphere's centre travels. The grazing centre runs 0.3 above the box's
  // top edge at x 4.5; with radius 0.5, contact comes sqrt(0.25 - 0.09) = 0.4 before the edge, at
  // 4.1. At height 1.2 the gap is 0.7, more than the radius.
  const Case cases[] = {
      {"grazes the box's top edge", {0, 0.8f, 0}, 0.5f, "Box", 4.1f},
      {"clear above", {0, 1.2f, 0}, 0.5f, nullptr, 0},
      {"head on", {0, 0, 0}, 0.25f, "Box", 4.25f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RaycastHit hit;
    bool any = Physics::SphereCast(c.origin, c.radius, {1, 0, 0}, hit, 8);
    EXPECT_EQ(any, c.hit != nullptr);
    if (!c.hit) continue;
    EXPECT_EQ(NameOf(hit.collider), c.hit);
    EXPECT_NEAR(hit.distance, c.distance, 0.03f);  // box edges are rounded by a few hundredths
  }
  // Starting inside the box does not report it.
  RaycastHit hit;
  EXPECT_FALSE(Physics::SphereCast({5, 0, 0}, 0.2f, {0, 1, 0}, hit, 3));
}

TEST_F(Queries3D, OverlapsListTouchingCollidersInCreationOrder) {
  auto row = MakeRow();
  (void)row;
  struct Case {
    const char* name;
    bool box;
    Vector3 center, extent;  // radius in extent.x for spheres
    int mask;
    QueryTriggerInteraction q;
    std::vector<std::string> found;
  };
  // Around x 7.5 the nearest faces, at 5.5 and 9.5, are both 2.0 away: radius 2.6 reaches both and
  // 1.9 neither. Box extents are half sizes, so the last one covers 6 to 9, inside that gap.
  const Case cases[] = {
      {"sphere over two", false, {7.5f, 0, 0}, {2.6f, 0, 0}, ~0, QueryTriggerInteraction::UseGlobal, {"Box", "Trigger"}},
      {"sphere short of both", false, {7.5f, 0, 0}, {1.9f, 0, 0}, ~0, QueryTriggerInteraction::UseGlobal, {}},
      {"sphere, no triggers", false, {7.5f, 0, 0}, {2.6f, 0, 0}, ~0, QueryTriggerInteraction::Ignore, {"Box"}},
      {"box over all", true, {10, 0, 0}, {6, 1, 1}, ~0, QueryTriggerInteraction::UseGlobal, {"Box", "Trigger", "Ball"}},
      {"box, layer 8 only", true, {10, 0, 0}, {6, 1, 1}, 1 << 8, QueryTriggerInteraction::UseGlobal, {"Ball"}},
      {"box between", true, {7.5f, 0, 0}, {1.5f, 1, 1}, ~0, QueryTriggerInteraction::UseGlobal, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto found = c.box ? Physics::OverlapBox(c.center, c.extent, {1, 0, 0, 0}, c.mask, c.q)
                       : Physics::OverlapSphere(c.center, c.extent.x, c.mask, c.q);
    EXPECT_EQ(Names(found), c.found);
  }
  // A box turned 45° about y reaches a corner it would not reach square.
  Quaternion turned = Quat::AngleAxis(45, {0, 1, 0});
  // Square, the box reaches x 3.3 + 1 = 4.3, short of the face at 4.5. Turned, its corner reaches
  // 3.3 + 1.414 = 4.71.
  EXPECT_TRUE(Physics::OverlapBox({3.3f, 0, 0}, {1, 1, 1}, {1, 0, 0, 0}).empty());
  EXPECT_EQ(Names(Physics::OverlapBox({3.3f, 0, 0}, {1, 1, 1}, turned)), std::vector<std::string>{"Box"});
  // The box's top is at 0.5, so the centre at 1.2 is 0.7 away: between the two radii.
  EXPECT_FALSE(Physics::CheckSphere({5, 1.2f, 0}, 0.6f));
  EXPECT_TRUE(Physics::CheckSphere({5, 1.2f, 0}, 0.75f));
}

TEST_F(Queries3D, DisabledCollidersAreNotFound) {
  auto row = MakeRow();
  row.box->set_enabled(false);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vector3(0, 0, 0), Vector3(1, 0, 0), hit));
  EXPECT_EQ(NameOf(hit.collider), "Trigger");
  EXPECT_EQ(row.box->bounds().size(), Vector3(0.0f));
}

TEST_F(Queries3D, OneColliderAnswersForItself) {
  auto* box = Box("Box", {0, 0, 0}, {2, 2, 2});
  box->transform()->set_rotation(Quat::AngleAxis(45, {0, 0, 1}));
  // Half the diagonal of a 2 by 2 face is sqrt(2), so the bounds grow to that along x, while z,
  // the axis of the turn, keeps its 1.
  Bounds b = box->bounds();
  EXPECT_NEAR(b.extents.x, std::sqrt(2.0f), 0.01f);
  EXPECT_NEAR(b.extents.z, 1, 0.01f);
  RaycastHit hit;
  EXPECT_TRUE(box->Raycast(Ray({-5, 0, 0}, {1, 0, 0}), hit, 10));
  EXPECT_NEAR(hit.distance, 5 - std::sqrt(2.0f), 1e-3f);
  EXPECT_FALSE(box->Raycast(Ray({-5, 0, 0}, {1, 0, 0}), hit, 2));
  auto* other = Box("Other", {0, 5, 0}, Vector3(1));
  // The ray would hit the first box, but a collider's own Raycast tests that collider alone.
  EXPECT_FALSE(other->Raycast(Ray({-5, 0, 0}, {1, 0, 0}), hit, 10));
  // Closest points: outside on the surface, inside itself.
  auto* ball = Ball("Ball", {10, 0, 0}, 1);
  Vector3 p = ball->ClosestPoint({10, 5, 0});
  EXPECT_NEAR(glm::distance(p, Vector3(10, 1, 0)), 0, 0.02f);
  EXPECT_EQ(ball->ClosestPoint({10.2f, 0, 0}), Vector3(10.2f, 0, 0));
}

TEST_F(Queries3D, ComputePenetrationSaysHowToSeparate) {
  auto* a = Box("A", {0, 0, 0}, Vector3(1));
  auto* b = Box("B", {0, 0, 0}, Vector3(1));
  Vector3 dir;
  float dist;
  // The poses are arguments, so both colliders can stay at the origin. Unit cubes stop overlapping
  // with centres 1 apart; at 0.8 the first has to move 0.2 along +x, which dir and dist describe.
  ASSERT_TRUE(Physics::ComputePenetration(a, {0.8f, 0, 0}, {1, 0, 0, 0}, b, {0, 0, 0}, {1, 0, 0, 0}, dir, dist));
  EXPECT_NEAR(dir.x, 1, 1e-3f);
  EXPECT_NEAR(dist, 0.2f, 0.01f);
  // At 1.2 a gap of 0.2 remains. Turned 45°, the first cube reaches 0.707, and 0.707 + 0.5 = 1.207
  // exceeds the 1.1 used below.
  EXPECT_FALSE(Physics::ComputePenetration(a, {1.2f, 0, 0}, {1, 0, 0, 0}, b, {0, 0, 0}, {1, 0, 0, 0}, dir, dist));
  // Turned 45°, the corner reaches farther.
  EXPECT_TRUE(Physics::ComputePenetration(a, {1.1f, 0, 0}, Quat::AngleAxis(45, {0, 0, 1}), b, {0, 0, 0},
                                          {1, 0, 0, 0}, dir, dist));
}

// A level square of side 2 * half at height y. Both triangles are wound so that the cross product
// of their edges points to +y, towards the downward rays.
std::shared_ptr<Mesh> Quad(float half, float y) {
  auto m = Mesh::Create();
  m->set_vertices({{-half, y, -half}, {half, y, -half}, {half, y, half}, {-half, y, half}});
  m->set_triangles({0, 2, 1, 0, 3, 2});
  return m;
}

TEST_F(Queries3D, MeshCollidersFollowTheirMesh) {
  auto* go = Spawn("Ground", {0, 0, 0});
  auto* mc = go->AddComponent<MeshCollider>();
  auto mesh = Quad(2, 0);
  mc->set_sharedMesh(mesh);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vector3(1, 5, 1), Vector3(0, -1, 0), hit));
  EXPECT_NEAR(hit.distance, 5, 1e-3f);
  EXPECT_FALSE(Physics::Raycast(Vector3(3, 5, 3), Vector3(0, -1, 0)));
  // The mesh grows and rises: the collider follows at the next query.
  mesh->set_vertices({{-4, 1, -4}, {4, 1, -4}, {4, 1, 4}, {-4, 1, 4}});
  ASSERT_TRUE(Physics::Raycast(Vector3(3, 5, 3), Vector3(0, -1, 0), hit));
  EXPECT_NEAR(hit.distance, 4, 1e-3f);
  // A body lands on it.
  auto* ball = Ball("Ball", {0, 3, 0}, 0.5f);
  Body(ball);
  h.Advance(2);
  EXPECT_NEAR(ball->transform()->position().y, 1.5f, 0.05f);
  // An emptied mesh collides with nothing, with one warning.
  mesh->Clear();
  // Three steps and a query follow the clearing, so a warning repeated each time would show in the
  // count.
  h.Step(3);
  EXPECT_FALSE(Physics::Raycast(Vector3(3, 5, 3), Vector3(0, -1, 0)));
  EXPECT_EQ(h.LogCount("MeshCollider on Ground: the mesh is empty"), 1);
}

TEST_F(Queries3D, ConvexMeshCollidersUseTheHull) {
  // Points of a pyramid: the hull is solid between them.
  auto m = Mesh::Create();
  m->set_vertices({{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}, {0, 2, 0}});
  auto* go = Spawn("Pyramid", {0, 0, 0});
  auto* mc = go->AddComponent<MeshCollider>();
  mc->set_convex(true);
  mc->set_sharedMesh(m);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vector3(0, 5, 0), Vector3(0, -1, 0), hit));
  EXPECT_NEAR(hit.distance, 3, 0.02f);
  // On a dynamic body the hull falls like any convex shape.
  Floor();
  auto* rock = Spawn("Rock", {5, 3, 0});
  auto* rmc = rock->AddComponent<MeshCollider>();
  // set_convex is not called here, yet the mesh must fall with its body and come to rest on the
  // floor.
  rmc->set_sharedMesh(m);
  rock->AddComponent<Rigidbody>();
  h.Advance(3);
  EXPECT_NEAR(rock->transform()->position().y, 0, 0.05f);
}

TEST_F(Queries3D, ThePointerRaycasterReportsHitsNearestFirstByMask) {
  auto* camGo = Spawn("Camera", {0, 0, -10});
  auto* cam = camGo->AddComponent<Camera>();
  auto* rc = camGo->AddComponent<PhysicsRaycaster>();
  auto* near = Box("Near", {0, 0, 0}, Vector3(1));
  auto* far = Box("Far", {0, 0, 5}, {4, 4, 1});
  far->gameObject()->set_layer(8);
  Vector2 middle(cam->pixelWidth() * 0.5f, cam->pixelHeight() * 0.5f);
  auto hits = Raycast3DAt(cam, middle, ~0);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].gameObject.get(), near->gameObject());
  // Distance counts from the near plane: the face at z -0.5 is 9.5 from the camera, less
  // nearClipPlane.
  EXPECT_NEAR(hits[0].distance, 9.5f - cam->nearClipPlane, 0.01f);
  EXPECT_NEAR(hits[0].worldPosition.z, -0.5f, 1e-3f);
  rc->eventMask = 1 << 8;
  PointerEventData data;
  data.position = middle;
  std::vector<RaycastResult> out;
  rc->Raycast(data, out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].gameObject.get(), far->gameObject());
  EXPECT_EQ(out[0].module.get(), rc);
  // Off to the side only the wide one is under the pointer.
  rc->eventMask = ~0;
  // A point on Far's front face. The line to it passes Near's front at x 0.79 in perspective, or
  // 1.2 in an orthographic view, beyond its half width of 0.5, so Near is missed even with the
  // mask open.
  Vector3 beside = cam->WorldToScreenPoint({1.2f, 0, 4.5f});
  auto side = Raycast3DAt(cam, Vector2(beside), ~0);
  ASSERT_EQ(side.size(), 1u);
  EXPECT_EQ(side[0].gameObject.get(), far->gameObject());
}

}  // namespace
}  // namespace p3dtest
