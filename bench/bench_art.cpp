// The art of one shell scene at 1280x720: the selection screen's background, thirteen category
// icons on their badges and the back button, rasterised from SVG. First use (files parsed and
// drawn) against later uses (the cache answers).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/render/art.h"
#include "engine/testing/harness.h"

using namespace engine;

namespace {
struct Piece {
  std::string key;
  Vector2Int pixels;
};

std::vector<Piece> SelectionScene() {
  std::vector<Piece> p = {{"background.selection", {1280, 720}}, {"button.back", {112, 112}}};
  for (const char* c : {"Recipe", "Endless", "ThreeD", "PizzaGames", "JuicesAndSmoothies", "FastFood", "Western",
                        "Desserts", "Asian", "IceCream", "SpecialGames", "ToddlersGames", "LearningGames"}) {
    p.push_back({std::string("category.") + c, {150, 150}});
    p.push_back({"ui.badge", {180, 180}});
  }
  return p;
}

void Draw(const std::vector<Piece>& pieces) {
  for (const Piece& p : pieces) benchmark::DoNotOptimize(Art::GetPixels(p.key, p.pixels));
}

void BM_ShellSceneArtFirstUse(benchmark::State& state) {
  test::Harness h;
  auto pieces = SelectionScene();
  for (auto _ : state) {
    state.PauseTiming();
    Svg::ClearCache();
    Art::Reload();
    state.ResumeTiming();
    Draw(pieces);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(pieces.size()));
}
BENCHMARK(BM_ShellSceneArtFirstUse)->Unit(benchmark::kMillisecond);

void BM_ShellSceneArtCached(benchmark::State& state) {
  test::Harness h;
  auto pieces = SelectionScene();
  Draw(pieces);
  size_t rasters = Svg::RasterCount();
  for (auto _ : state) Draw(pieces);
  if (Svg::RasterCount() != rasters) state.SkipWithError("a cached piece was rasterised again");
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(pieces.size()));
}
BENCHMARK(BM_ShellSceneArtCached)->Unit(benchmark::kMicrosecond);

// The biggest single piece: a full-screen background.
void BM_BackgroundFirstUse(benchmark::State& state) {
  test::Harness h;
  for (auto _ : state) {
    state.PauseTiming();
    Svg::ClearCache();
    Art::Reload();
    state.ResumeTiming();
    benchmark::DoNotOptimize(Art::GetPixels("background.kitchen", {1280, 720}));
  }
}
BENCHMARK(BM_BackgroundFirstUse)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
