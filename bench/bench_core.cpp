// One frame of many behaviours, many routines waiting on timers, and what destroying costs:
// many objects in one frame, churn (some destroyed and as many made per frame) and a scene
// unload of many roots.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/testing/harness.h"

using namespace engine;

namespace {
struct Idle : Behaviour {};
struct Ticking : Behaviour {
  int n = 0;
  void Update() override { ++n; }
};

// 10,000 behaviours of which 1,000 override Update. Items processed = updated behaviours.
void BM_FrameOfBehaviours(benchmark::State& state) {
  test::Harness h;
  const int total = 10000, updating = 1000;
  for (int i = 0; i < total; ++i) {
    auto* g = GameObject::Create("b");
    if (i % (total / updating) == 0)
      g->AddComponent<Ticking>();
    else
      g->AddComponent<Idle>();
  }
  h.Step(2);
  for (auto _ : state) h.Step();
  state.SetItemsProcessed(state.iterations() * updating);
}
BENCHMARK(BM_FrameOfBehaviours)->Unit(benchmark::kMicrosecond);

// The same frame with no behaviour that updates: what idle components cost per frame.
void BM_FrameOfIdleBehaviours(benchmark::State& state) {
  test::Harness h;
  for (int i = 0; i < 10000; ++i) GameObject::Create("b")->AddComponent<Idle>();
  h.Step(2);
  for (auto _ : state) h.Step();
}
BENCHMARK(BM_FrameOfIdleBehaviours)->Unit(benchmark::kMicrosecond);

Routine Waiter(int& resumed) {
  while (true) {
    co_await WaitForSeconds{1.0f / 60.0f};
    ++resumed;
  }
}

// 10,000 routines that each wait one frame's worth of time. Items processed = resumed routines.
void BM_FrameOfTimerRoutines(benchmark::State& state) {
  test::Harness h;
  auto* host = GameObject::Create("host")->AddComponent<Idle>();
  int resumed = 0;
  for (int i = 0; i < 10000; ++i) host->StartCoroutine(Waiter(resumed));
  h.Step(2);
  resumed = 0;
  for (auto _ : state) h.Step();
  state.SetItemsProcessed(resumed);
}
BENCHMARK(BM_FrameOfTimerRoutines)->Unit(benchmark::kMicrosecond);

// 10,000 routines on long timers that are checked but not resumed.
void BM_FrameOfWaitingRoutines(benchmark::State& state) {
  test::Harness h;
  auto* host = GameObject::Create("host")->AddComponent<Idle>();
  auto longWait = []() -> Routine { co_await WaitForSeconds{1e6f}; };
  for (int i = 0; i < 10000; ++i) host->StartCoroutine(longWait());
  for (auto _ : state) h.Step();
}
BENCHMARK(BM_FrameOfWaitingRoutines)->Unit(benchmark::kMicrosecond);

// Roots with one behaviour each, made in the active scene.
std::vector<Ref<GameObject>> MakeRoots(int n) {
  std::vector<Ref<GameObject>> out;
  out.reserve(n);
  for (int i = 0; i < n; ++i) {
    auto* g = GameObject::Create("r");
    g->AddComponent<Idle>();
    out.emplace_back(g);
  }
  return out;
}

// Every one of `range(0)` roots destroyed in the same frame. Items processed = destroyed objects.
void BM_DestroyAllInOneFrame(benchmark::State& state) {
  test::Harness h;
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto roots = MakeRoots(n);
    h.Step();
    for (auto& r : roots) Destroy(r.get());
    state.ResumeTiming();
    h.Step();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_DestroyAllInOneFrame)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// `range(0)` roots alive; each frame 100 of them, spread over the scene, are destroyed and 100
// new ones made. Time per frame.
void BM_DestroyCreateChurn(benchmark::State& state) {
  test::Harness h;
  const int n = static_cast<int>(state.range(0));
  auto alive = MakeRoots(n);
  h.Step();
  uint32_t seed = 12345;
  for (auto _ : state) {
    for (int k = 0; k < 100; ++k) {
      seed = seed * 1664525u + 1013904223u;
      size_t i = (seed >> 8) % alive.size();
      Destroy(alive[i].get());
      alive[i] = alive.back();
      alive.pop_back();
    }
    for (int k = 0; k < 100; ++k) {
      auto* g = GameObject::Create("r");
      g->AddComponent<Idle>();
      alive.emplace_back(g);
    }
    h.Step();
  }
}
BENCHMARK(BM_DestroyCreateChurn)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// A single load replacing a scene of `range(0)` roots: the frame that unloads them.
void BM_UnloadSceneOfRoots(benchmark::State& state) {
  test::Harness h;
  const int n = static_cast<int>(state.range(0));
  SceneManager::RegisterScene("bench_full", -1, [n](Scene&) { MakeRoots(n); });
  SceneManager::RegisterScene("bench_empty", -1, [](Scene&) {});
  for (auto _ : state) {
    state.PauseTiming();
    SceneManager::LoadScene("bench_full");
    h.Step(2);
    SceneManager::LoadScene("bench_empty");
    state.ResumeTiming();
    h.Step();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_UnloadSceneOfRoots)->Arg(100000)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
