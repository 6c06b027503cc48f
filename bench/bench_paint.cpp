// Painting on raw texture bytes at 2048x2048: splitting generated line art of about a thousand
// closed regions, bucket fills of a 30,000-texel region and of the largest one, and a brush
// stroke of 100 stamps.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

#include "engine/kits/paint/brush.h"
#include "engine/kits/paint/fill.h"
#include "engine/kits/paint/regions.h"

using namespace engine;

namespace {

constexpr int kSize = 2048;
constexpr int kLine = 3;

struct LineArt {
  std::vector<uint8_t> rgba;
  Vector2Int region30k, largest;  // a texel inside each
};

void Set(std::vector<uint8_t>& px, int x, int y, uint8_t v) {
  if (x < 0 || y < 0 || x >= kSize || y >= kSize) return;
  uint8_t* p = &px[(static_cast<size_t>(y) * kSize + x) * 4];
  p[0] = p[1] = p[2] = v;
  p[3] = 255;
}

void Box(std::vector<uint8_t>& px, int x0, int y0, int x1, int y1, uint8_t v) {
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) Set(px, x, y, v);
}

// Columns and rows of random widths, their lines wavy and 3 texels thick (no gaps), with a wide
// open field and a closed 173x173 square (29,929 texels) cut into the grid.
const LineArt& Art() {
  static const LineArt art = [] {
    LineArt a;
    a.rgba.assign(static_cast<size_t>(kSize) * kSize * 4, 255);
    std::mt19937 rng(20261227);
    auto cuts = [&] {
      std::vector<int> c;
      for (int p = 0; p < kSize;) {
        p += 30 + static_cast<int>(rng() % 70);
        if (p < kSize - 20) c.push_back(p);
      }
      return c;
    };
    const auto cols = cuts(), rows = cuts();
    for (int c : cols) {
      const float phase = static_cast<float>(rng() % 628) / 100.0f;
      for (int y = 0; y < kSize; ++y) {
        const int x = c + static_cast<int>(std::lround(5.0f * std::sin(y / 41.0f + phase)));
        for (int t = 0; t < kLine; ++t) Set(a.rgba, x + t, y, 0);
      }
    }
    for (int r : rows) {
      const float phase = static_cast<float>(rng() % 628) / 100.0f;
      for (int x = 0; x < kSize; ++x) {
        const int y = r + static_cast<int>(std::lround(5.0f * std::sin(x / 37.0f + phase)));
        for (int t = 0; t < kLine; ++t) Set(a.rgba, x, y + t, 0);
      }
    }
    // The open field, framed so that it stays one region.
    Box(a.rgba, 1200, 1200, 1900, 1900, 255);
    Box(a.rgba, 1200, 1200, 1900, 1203, 0);
    Box(a.rgba, 1200, 1897, 1900, 1900, 0);
    Box(a.rgba, 1200, 1200, 1203, 1900, 0);
    Box(a.rgba, 1897, 1200, 1900, 1900, 0);
    a.largest = {1500, 1500};
    // The square: a cleared patch with a 3-texel frame around 173 x 173 white texels.
    Box(a.rgba, 200, 200, 420, 420, 255);
    Box(a.rgba, 220, 220, 399, 399, 0);
    Box(a.rgba, 223, 223, 396, 396, 255);
    a.region30k = {300, 300};
    return a;
  }();
  return art;
}

std::vector<uint8_t> Valid() {
  std::vector<uint8_t> valid(static_cast<size_t>(kSize) * kSize);
  paint::NearColorMask(Art().rgba, {255, 255, 255, 255}, 200, valid);
  return valid;
}

// From the picture's bytes: every region of near-white texels labelled in one pass.
void BM_SplitRegions(benchmark::State& state) {
  const auto& art = Art();
  int regions = 0;
  for (auto _ : state) {
    auto map = paint::RegionMap::LabelNearColor(art.rgba, kSize, kSize, {255, 255, 255, 255}, 200);
    regions = map.regionCount();
    benchmark::DoNotOptimize(map);
  }
  state.counters["regions"] = regions;
}
BENCHMARK(BM_SplitRegions)->Unit(benchmark::kMillisecond);

// Labelling from a ready byte mask.
void BM_LabelRegions(benchmark::State& state) {
  const auto valid = Valid();
  for (auto _ : state) benchmark::DoNotOptimize(paint::RegionMap::Label(valid, kSize, kSize));
}
BENCHMARK(BM_LabelRegions)->Unit(benchmark::kMillisecond);

// One bucket fill per iteration, alternating two colours so every fill repaints the region.
void Fill(benchmark::State& state, Vector2Int seed) {
  auto px = Art().rgba;
  const Color32 colours[2] = {{250, 80, 80, 255}, {80, 160, 250, 255}};
  int64_t pixels = 0;
  int k = 0;
  for (auto _ : state) {
    auto r = paint::FloodFill(px, kSize, kSize, seed.x, seed.y, colours[k++ & 1]);
    pixels = r.pixels;
    benchmark::DoNotOptimize(r);
  }
  state.counters["texels"] = static_cast<double>(pixels);
}
void BM_BucketFill30k(benchmark::State& state) { Fill(state, Art().region30k); }
void BM_BucketFillLargest(benchmark::State& state) { Fill(state, Art().largest); }
BENCHMARK(BM_BucketFill30k)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BucketFillLargest)->Unit(benchmark::kMicrosecond);

// The texel-by-texel queue fill of one region (what a fixed-point split does), for comparison.
void BM_QueueFill30k(benchmark::State& state) {
  const auto valid = Valid();
  std::vector<uint32_t> visited((static_cast<size_t>(kSize) * kSize + 31) / 32);
  for (auto _ : state) {
    std::fill(visited.begin(), visited.end(), 0u);
    benchmark::DoNotOptimize(
        paint::QueueFill(valid, visited, kSize, kSize, Art().region30k.x, Art().region30k.y));
  }
}
BENCHMARK(BM_QueueFill30k)->Unit(benchmark::kMicrosecond);

// 100 round stamps of 48 texels across the picture, clipped to an opaque mask.
void BM_BrushStroke100(benchmark::State& state) {
  auto px = Art().rgba;
  const auto mask = Art().rgba;
  paint::Canvas canvas{px, kSize, kSize, mask};
  paint::StampStyle style;
  style.color = {250, 200, 40, 255};
  style.diameter = 48;
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i)
      benchmark::DoNotOptimize(paint::Stamp(canvas, style, {100.0f + i * 12.0f, 600.0f + i * 4.0f}));
  }
}
BENCHMARK(BM_BrushStroke100)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
