// The tween pass with 10,000 running tweens. One iteration is one frame; the counter
// "per_tween" is the frame time divided by the tween count (ns per tween per frame).
// "Baseline" is the same frame with the same objects and no tweens.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/testing/harness.h"
#include "engine/tween/tween.h"

using namespace engine;

namespace {

constexpr int kTweens = 10000;

struct Value : Component {
  float v = 0.0f;
};

enum class Kind { None, LocalMove, Move, Float, InSequence };

void RunFrames(benchmark::State& state, Kind kind) {
  test::Harness h;
  for (int i = 0; i < kTweens; ++i) {
    GameObject* go = GameObject::Create("t");
    Transform* t = go->transform();
    switch (kind) {
      case Kind::None: break;
      case Kind::LocalMove: tween::LocalMove(t, {1, 2, 3}, 1.0f).SetLoops(-1, LoopType::Yoyo); break;
      case Kind::Move: tween::Move(t, {1, 2, 3}, 1.0f).SetEase(Ease::OutBack).SetLoops(-1, LoopType::Yoyo); break;
      case Kind::Float: {
        auto* v = go->AddComponent<Value>();
        tween::To<float>(v, [v] { return v->v; }, [v](float x) { v->v = x; }, 1.0f, 1.0f)
            .SetLoops(-1, LoopType::Yoyo);
        break;
      }
      case Kind::InSequence:
        tween::NewSequence().Append(tween::LocalMoveX(t, 1, 0.5f)).Append(tween::LocalMoveY(t, 1, 0.5f)).SetLoops(-1);
        break;
    }
  }
  h.Step();  // first update: start values read
  for (auto _ : state) h.Step();
  state.counters["per_tween"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kTweens,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void Baseline(benchmark::State& s) { RunFrames(s, Kind::None); }
void LocalMove(benchmark::State& s) { RunFrames(s, Kind::LocalMove); }
void WorldMoveOutBack(benchmark::State& s) { RunFrames(s, Kind::Move); }
void FloatGetterSetter(benchmark::State& s) { RunFrames(s, Kind::Float); }
void TwoStepSequence(benchmark::State& s) { RunFrames(s, Kind::InSequence); }

}  // namespace

BENCHMARK(Baseline)->Unit(benchmark::kMicrosecond);
BENCHMARK(LocalMove)->Unit(benchmark::kMicrosecond);
BENCHMARK(WorldMoveOutBack)->Unit(benchmark::kMicrosecond);
BENCHMARK(FloatGetterSetter)->Unit(benchmark::kMicrosecond);
BENCHMARK(TwoStepSequence)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
