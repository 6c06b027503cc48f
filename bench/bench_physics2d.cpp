// Bodies stepped through the engine (sync of moved transforms, step, pose write-back, contact
// bookkeeping, dispatch) side by side with the same world stepped by Box2D alone. Each
// iteration steps both once, timed apart, so the machine's noise falls on both alike; the
// counters are the mean step of each and their ratio. Both start from the same state and run
// the same steps, so both see the same states.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <time.h>

#include <cmath>
#include <vector>

#include "engine/physics2d/physics2d.h"
#include "engine/testing/harness.h"

using namespace engine;

namespace {
// Where body i starts: a loose grid above a walled floor, or for a drift a wide one, far enough
// apart that no two boxes' broad-phase boxes meet.
b2Vec2 Start(int i, bool drift) {
  if (drift) return {(i % 100) * 2.0f - 100.0f, 2.0f + (i / 100) * 2.0f};
  return {(i % 25) * 1.2f - 15.0f, 2.0f + (i / 25) * 1.2f};
}

struct Wall {
  b2Vec2 center, half;
};
const Wall kWalls[] = {{{0, -0.5f}, {20, 0.5f}}, {{-17, 25}, {0.5f, 25}}, {{17, 25}, {0.5f, 25}}};

test::HarnessOptions OneStepPerFrame() {
  test::HarnessOptions o;
  o.frameSeconds = 0.02;
  return o;
}

// Pile: boxes fall into a walled pit, pile up and settle. Drift: no gravity, every body moving
// and awake, no contacts: what the engine adds per body with Box2D doing least.
enum Scene { Pile = 0, Drift = 1 };

struct EngineWorld {
  explicit EngineWorld(bool drift, int n) : h(OneStepPerFrame()) {
    if (drift) Physics2D::set_gravity({0, 0});
    for (const Wall& w : kWalls) {
      auto* g = GameObject::Create("wall");
      g->transform()->set_position({w.center.x, w.center.y, 0});
      g->AddComponent<BoxCollider2D>()->set_size({w.half.x * 2, w.half.y * 2});
    }
    for (int i = 0; i < n; ++i) {
      b2Vec2 p = Start(i, drift);
      auto* g = GameObject::Create("box");
      g->transform()->set_position({p.x, p.y, 0});
      g->AddComponent<BoxCollider2D>();
      auto* rb = g->AddComponent<Rigidbody2D>();
      if (drift) rb->set_velocity({0.5f, 0.1f});
      bodies.push_back(rb);
    }
  }
  test::Harness h;
  std::vector<Rigidbody2D*> bodies;
};

// The same world made through Box2D alone, in the engine's order of calls: a collider added
// before its body stands on a static body of its own until the body takes it over, and a wall
// resized after it was added gets its shape again. The broad phase then hands out the same
// proxies, so both worlds take the same steps.
struct RawWorld {
  RawWorld(bool drift, int n) : world(drift ? b2Vec2(0, 0) : b2Vec2(0, -9.81f)) {
    auto boxFixture = [](b2Body* body, b2Vec2 half, float density) {
      b2PolygonShape box;
      box.SetAsBox(half.x, half.y);
      b2FixtureDef fd;
      fd.shape = &box;
      fd.density = density;
      fd.friction = 0.4f;
      return body->CreateFixture(&fd);
    };
    for (const Wall& w : kWalls) {
      b2BodyDef def;
      def.position = w.center;
      b2Body* wall = world.CreateBody(&def);
      wall->DestroyFixture(boxFixture(wall, {0.5f, 0.5f}, 1.0f));
      boxFixture(wall, w.half, 1.0f);
    }
    for (int i = 0; i < n; ++i) {
      b2BodyDef own;
      own.position = Start(i, drift);
      b2Body* holder = world.CreateBody(&own);
      b2Fixture* first = boxFixture(holder, {0.5f, 0.5f}, 1.0f);
      b2BodyDef def;
      def.type = b2_dynamicBody;
      def.position = Start(i, drift);
      def.angularDamping = 0.05f;
      b2Body* b = world.CreateBody(&def);
      holder->DestroyFixture(first);
      world.DestroyBody(holder);
      boxFixture(b, {0.5f, 0.5f}, 1.0f);  // a unit box: mass 1, as the engine's default
      if (drift) b->SetLinearVelocity({0.5f, 0.1f});
      bodies.push_back(b);
    }
  }
  b2World world;
  std::vector<b2Body*> bodies;
};

// range(0): the scene, range(1): the bodies.
void BM_BodiesSideBySide(benchmark::State& state) {
  const bool drift = state.range(0) == Drift;
  const int n = static_cast<int>(state.range(1));
  EngineWorld engine(drift, n);
  RawWorld raw(drift, n);
  // The thread's CPU time: on a busy machine a wait for a core falls on neither world.
  auto now = [] {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) * 1e-3;
  };
  double inEngine = 0, inBox2D = 0;
  for (auto _ : state) {
    double t0 = now();
    engine.h.Step();
    double t1 = now();
    raw.world.Step(0.02f, 8, 3);
    double t2 = now();
    inEngine += t1 - t0;
    inBox2D += t2 - t1;
  }
  auto us = [&](double total) { return total / static_cast<double>(state.iterations()); };
  state.counters["engine_us"] = us(inEngine);
  state.counters["box2d_us"] = us(inBox2D);
  state.counters["ratio"] = us(inEngine) / us(inBox2D);
  // How far apart the two worlds ended (0: the same states throughout).
  float apart = 0;
  for (int i = 0; i < n; ++i) {
    b2Vec2 p = raw.bodies[static_cast<size_t>(i)]->GetPosition();
    Vector2 q = engine.bodies[static_cast<size_t>(i)]->position();
    apart = std::max(apart, std::hypot(p.x - q.x, p.y - q.y));
  }
  state.counters["apart"] = apart;
}
// The pile runs 10 s (falling, piling up, settling); the drifts as many steps as fit a run.
BENCHMARK(BM_BodiesSideBySide)
    ->ArgNames({"drift", "bodies"})
    ->Args({Pile, 1000})
    ->Iterations(500)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BodiesSideBySide)->ArgNames({"drift", "bodies"})->Args({Drift, 1000})->Iterations(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BodiesSideBySide)->ArgNames({"drift", "bodies"})->Args({Drift, 10000})->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BodiesSideBySide)->ArgNames({"drift", "bodies"})->Args({Drift, 100000})->Iterations(40)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
