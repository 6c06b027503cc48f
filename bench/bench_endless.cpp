// The frame cost of each endless game after one and after five simulated minutes of a child's
// random taps, drags and holds (the game scene alone, on the null backend): an endless game
// that gathers objects or tweens as it runs costs more per frame later. "objects" and "tweens"
// count what the scene holds when the timing starts.
#include <benchmark/benchmark.h>

#include "minigame/recipe/SceneParts.h"
#include "engine/core/scene.h"
#include "engine/input/event_system.h"
#include "engine/render/screen.h"
#include "engine/script/monkey.h"
#include "engine/testing/harness.h"
#include "engine/testing/main_camera.h"
#include "engine/tween/tween.h"

namespace game {
void RegisterEndlessFood();
}

using namespace engine;

namespace {

void BM_EndlessFrame(benchmark::State& state, const char* scene) {
  static const bool registered = (game::RegisterEndlessFood(), true);
  (void)registered;
  Screen::SetResolution(1280, 720);
  test::Harness h;
  if (!h.LoadScene(scene)) {
    state.SkipWithError("the scene did not load");
    return;
  }
  test::MainCamera();
  game::RecipeKit::PrepareCamera();
  GameObject::Create("EventSystem")->AddComponent<EventSystem>();
  script::Monkey monkey(11);
  monkey.set_backKeys(false);
  const int frames = static_cast<int>(state.range(0)) * 60 * 60;
  for (int i = 0; i < frames; ++i) {
    h.Step();
    monkey.AfterFrame();
  }
  state.counters["objects"] = static_cast<double>(FindObjectsOfType<Transform>(true).size());
  state.counters["tweens"] = tween::ActiveCount();
  for (auto _ : state) {
    h.Step();
    monkey.AfterFrame();
  }
}

}  // namespace

BENCHMARK_CAPTURE(BM_EndlessFrame, TapToFeed, "TapToFeed")->Arg(1)->Arg(5)->Unit(benchmark::kMicrosecond)->Iterations(3600);
BENCHMARK_CAPTURE(BM_EndlessFrame, TapAndPop, "TapAndPop")->Arg(1)->Arg(5)->Unit(benchmark::kMicrosecond)->Iterations(3600);
BENCHMARK_CAPTURE(BM_EndlessFrame, SizeSorting, "SizeSorting")->Arg(1)->Arg(5)->Unit(benchmark::kMicrosecond)->Iterations(3600);
BENCHMARK_CAPTURE(BM_EndlessFrame, MergingGame, "MergingGame")->Arg(1)->Arg(5)->Unit(benchmark::kMicrosecond)->Iterations(3600);
BENCHMARK_MAIN();
