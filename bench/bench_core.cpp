// One frame of many behaviours, and many routines waiting on timers.
#include <benchmark/benchmark.h>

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
}  // namespace

BENCHMARK_MAIN();
