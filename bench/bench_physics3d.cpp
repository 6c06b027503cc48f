// 3D bodies stepped through the engine (sync of moved transforms, step, pose write-back of awake
// bodies, contact bookkeeping, dispatch) against the same world stepped with Bullet alone, which
// reads its poses back through motion states as any program on Bullet would. Each pair runs the
// same fixed number of steps from the same start, so both see the same states.
//
// Boxes: 1,000 unit boxes fall in a loose grid onto a static floor. Mesh: 200 bodies (boxes and
// balls) fall onto a bumpy static triangle mesh. Listeners: every body has a behaviour that
// hears its collisions (the raw side walks the manifolds once per step).
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdlib>

#include "engine/physics3d/physics3d.h"
#include "engine/render/mesh.h"
#include "engine/testing/count_allocations.h"
#include "engine/testing/harness.h"

// Every allocation of the process is counted (count_allocations.h): the steady-state steps should make none.
using namespace engine;

namespace {
enum Scene { Boxes = 0, Mesh = 1 };
constexpr int kSteps = 500;   // 10 s: falling, piling up, settling
constexpr int kSettle = 300;  // steps before the allocation count starts

int BodyCount(Scene s) { return s == Boxes ? 1000 : 200; }

// Where body i starts: a loose grid above the ground.
btVector3 Start(Scene s, int i) {
  int columns = s == Boxes ? 10 : 8;
  int perLayer = columns * columns;
  int layer = i / perLayer, k = i % perLayer;
  return {(k % columns) * 1.5f - columns * 0.75f, 2.0f + layer * 1.5f, (k / columns) * 1.5f - columns * 0.75f};
}

// A 40 × 40 grid of quads with gentle bumps, 1 unit apart.
constexpr int kGrid = 40;
float GroundHeight(int x, int z) { return 0.3f * std::sin(x * 0.7f) * std::cos(z * 0.5f); }
void GroundMesh(std::vector<Vector3>& verts, std::vector<int>& tris) {
  for (int z = 0; z <= kGrid; ++z)
    for (int x = 0; x <= kGrid; ++x)
      verts.push_back({x - kGrid * 0.5f, GroundHeight(x, z), z - kGrid * 0.5f});
  for (int z = 0; z < kGrid; ++z)
    for (int x = 0; x < kGrid; ++x) {
      int a = z * (kGrid + 1) + x, b = a + 1, c = a + kGrid + 1, d = c + 1;
      tris.insert(tris.end(), {a, c, b, b, c, d});
    }
}

test::HarnessOptions OneStepPerFrame() {
  test::HarnessOptions o;
  o.frameSeconds = 0.02;
  return o;
}

// Hears every collision message of its body.
class Counter : public Behaviour {
 public:
  int heard = 0;
  void OnCollisionEnter(const Collision& c) override { heard += c.contactCount(); }
  void OnCollisionStay(const Collision& c) override { heard += c.contactCount(); }
  void OnCollisionExit(const Collision&) override { ++heard; }
};

void BM_EngineStep(benchmark::State& state) {
  const auto scene = static_cast<Scene>(state.range(0));
  const bool listen = state.range(1) != 0;
  test::Harness h(OneStepPerFrame());
  if (scene == Boxes) {
    auto* floor = GameObject::Create("floor");
    floor->transform()->set_position({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->set_size({60, 1, 60});
  } else {
    auto mesh = engine::Mesh::Create();
    std::vector<Vector3> verts;
    std::vector<int> tris;
    GroundMesh(verts, tris);
    mesh->set_indexFormat(IndexFormat::UInt32);
    mesh->set_vertices(verts);
    mesh->set_triangles(tris);
    GameObject::Create("ground")->AddComponent<MeshCollider>()->set_sharedMesh(mesh);
  }
  std::vector<Rigidbody*> bodies;
  for (int i = 0; i < BodyCount(scene); ++i) {
    btVector3 p = Start(scene, i);
    auto* g = GameObject::Create("body");
    g->transform()->set_position({p.x(), p.y(), p.z()});
    if (scene == Mesh && i % 2) g->AddComponent<SphereCollider>();
    else g->AddComponent<BoxCollider>();
    if (listen) g->AddComponent<Counter>();
    bodies.push_back(g->AddComponent<Rigidbody>());
  }
  long allocations = 0;
  int step = 0;
  for (auto _ : state) {
    long long before = engine::test::AllocationCount();
    h.Step();
    if (++step > kSettle) allocations += engine::test::AllocationCount() - before;
  }
  state.counters["allocs/step"] = static_cast<double>(allocations) / std::max(1, step - kSettle);
  int awake = 0;
  for (auto* rb : bodies) awake += rb->IsSleeping() ? 0 : 1;
  state.counters["awake"] = awake;
  state.SetItemsProcessed(state.iterations() * BodyCount(scene));
  benchmark::DoNotOptimize(bodies.front()->position());
}
BENCHMARK(BM_EngineStep)
    ->Args({Boxes, 0})
    ->Args({Boxes, 1})
    ->Args({Mesh, 0})
    ->Args({Mesh, 1})
    ->Iterations(kSteps)
    ->Unit(benchmark::kMicrosecond);

// What a program on Bullet alone keeps: each body's pose as it last reported it.
struct Pose final : btMotionState {
  btTransform t;
  void getWorldTransform(btTransform& out) const override { out = t; }
  void setWorldTransform(const btTransform& in) override { t = in; }
};

void BM_BulletStep(benchmark::State& state) {
  const auto scene = static_cast<Scene>(state.range(0));
  const bool listen = state.range(1) != 0;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
  world.setGravity({0, -9.81f, 0});
  btBoxShape floorShape({30, 0.5f, 30});
  btTriangleMesh triangles;
  std::unique_ptr<btBvhTriangleMeshShape> meshShape;
  btCollisionShape* groundShape = &floorShape;
  btTransform groundAt(btQuaternion::getIdentity(), {0, -0.5f, 0});
  if (scene == Mesh) {
    std::vector<Vector3> verts;
    std::vector<int> tris;
    GroundMesh(verts, tris);
    for (size_t i = 0; i < tris.size(); i += 3) {
      auto v = [&](int k) { return btVector3(verts[k].x, verts[k].y, verts[k].z); };
      triangles.addTriangle(v(tris[i]), v(tris[i + 1]), v(tris[i + 2]));
    }
    meshShape = std::make_unique<btBvhTriangleMeshShape>(&triangles, true);
    groundShape = meshShape.get();
    groundAt.setIdentity();
  }
  btRigidBody ground(0, nullptr, groundShape);
  ground.setWorldTransform(groundAt);
  // Bullet multiplies frictions where the engine averages them: sqrt(0.6)² gives the same 0.6.
  ground.setFriction(std::sqrt(0.6f));
  world.addRigidBody(&ground);
  btBoxShape box({0.5f, 0.5f, 0.5f});
  btSphereShape ball(0.5f);
  std::vector<std::unique_ptr<Pose>> poses;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  for (int i = 0; i < BodyCount(scene); ++i) {
    btCollisionShape* shape = scene == Mesh && i % 2 ? static_cast<btCollisionShape*>(&ball) : &box;
    auto pose = std::make_unique<Pose>();
    pose->t = btTransform(btQuaternion::getIdentity(), Start(scene, i));
    btVector3 inertia;
    shape->calculateLocalInertia(1, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(1, pose.get(), shape, inertia);
    info.m_angularDamping = 1 - std::exp(-0.05f);
    info.m_friction = std::sqrt(0.6f);
    auto body = std::make_unique<btRigidBody>(info);
    world.addRigidBody(body.get());
    poses.push_back(std::move(pose));
    bodies.push_back(std::move(body));
  }
  long heard = 0, allocations = 0;
  int step = 0;
  for (auto _ : state) {
    long long before = engine::test::AllocationCount();
    world.stepSimulation(0.02f, 0, 0.02f);
    if (listen) {
      for (int i = 0; i < dispatcher.getNumManifolds(); ++i) heard += dispatcher.getManifoldByIndexInternal(i)->getNumContacts();
    }
    if (++step > kSettle) allocations += engine::test::AllocationCount() - before;
  }
  state.counters["allocs/step"] = static_cast<double>(allocations) / std::max(1, step - kSettle);
  int awake = 0;
  for (auto& b : bodies) awake += b->isActive() ? 1 : 0;
  state.counters["awake"] = awake;
  state.SetItemsProcessed(state.iterations() * BodyCount(scene));
  benchmark::DoNotOptimize(heard);
  benchmark::DoNotOptimize(poses.front()->t);
  for (auto& b : bodies) world.removeRigidBody(b.get());
  world.removeRigidBody(&ground);
}
BENCHMARK(BM_BulletStep)
    ->Args({Boxes, 0})
    ->Args({Boxes, 1})
    ->Args({Mesh, 0})
    ->Args({Mesh, 1})
    ->Iterations(kSteps)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
