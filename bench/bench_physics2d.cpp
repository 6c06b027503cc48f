// 1,000 bodies stepped through the engine (sync of moved transforms, step, pose write-back,
// contact bookkeeping, dispatch) against the same world stepped with Box2D alone. Each pair
// runs the same fixed number of steps from the same start, so both see the same states.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include "engine/physics2d/physics2d.h"
#include "engine/testing/harness.h"

using namespace engine;

namespace {
constexpr int kBodies = 1000;
constexpr int kColumns = 25;
constexpr int kSteps = 500;  // 10 s: falling, piling up, settling

// Where body i starts: a loose grid above a walled floor.
b2Vec2 Start(int i) {
  return {(i % kColumns) * 1.2f - kColumns * 0.6f, 2.0f + (i / kColumns) * 1.2f};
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

// Pile: boxes fall into a walled pit. Drift: no gravity, every body moving and awake, no
// contacts: what the engine adds per body with Box2D doing least.
enum Scene { Pile = 0, Drift = 1 };

void BM_EngineStep(benchmark::State& state) {
  const bool drift = state.range(0) == Drift;
  test::Harness h(OneStepPerFrame());
  if (drift) Physics2D::set_gravity({0, 0});
  for (const Wall& w : kWalls) {
    auto* g = GameObject::Create("wall");
    g->transform()->set_position({w.center.x, w.center.y, 0});
    g->AddComponent<BoxCollider2D>()->set_size({w.half.x * 2, w.half.y * 2});
  }
  std::vector<Rigidbody2D*> bodies;
  for (int i = 0; i < kBodies; ++i) {
    b2Vec2 p = Start(i);
    auto* g = GameObject::Create("box");
    g->transform()->set_position({p.x, p.y, 0});
    g->AddComponent<BoxCollider2D>();
    auto* rb = g->AddComponent<Rigidbody2D>();
    if (drift) rb->set_velocity({0.5f, 0.1f});
    bodies.push_back(rb);
  }
  for (auto _ : state) h.Step();
  state.SetItemsProcessed(state.iterations() * kBodies);
  benchmark::DoNotOptimize(bodies.front()->position());
}
BENCHMARK(BM_EngineStep)->Arg(Pile)->Arg(Drift)->Iterations(kSteps)->Unit(benchmark::kMicrosecond);

void BM_Box2DStep(benchmark::State& state) {
  const bool drift = state.range(0) == Drift;
  b2World world(drift ? b2Vec2(0, 0) : b2Vec2(0, -9.81f));
  for (const Wall& w : kWalls) {
    b2BodyDef def;
    def.position = w.center;
    b2PolygonShape box;
    box.SetAsBox(w.half.x, w.half.y);
    b2FixtureDef fd;
    fd.shape = &box;
    fd.friction = 0.4f;
    world.CreateBody(&def)->CreateFixture(&fd);
  }
  std::vector<b2Body*> bodies;
  for (int i = 0; i < kBodies; ++i) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = Start(i);
    def.angularDamping = 0.05f;
    b2Body* b = world.CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(0.5f, 0.5f);
    b2FixtureDef fd;
    fd.shape = &box;
    fd.density = 1.0f;  // a unit box: mass 1, as the engine's default
    fd.friction = 0.4f;
    b->CreateFixture(&fd);
    if (drift) b->SetLinearVelocity({0.5f, 0.1f});
    bodies.push_back(b);
  }
  for (auto _ : state) world.Step(0.02f, 8, 3);
  state.SetItemsProcessed(state.iterations() * kBodies);
  benchmark::DoNotOptimize(bodies.front()->GetPosition());
}
BENCHMARK(BM_Box2DStep)->Arg(Pile)->Arg(Drift)->Iterations(kSteps)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
