// Slicing a sphere of 5,000 triangles through its middle: the cut on a worker (what the main
// thread waits for off its own time), and the blocking cut of an engine mesh with its
// conversions on the calling thread.
#include <benchmark/benchmark.h>

#include <cmath>
#include <thread>

#include "engine/kits/mesh_slicer/mesh_slicer.h"
#include "engine/testing/harness.h"

using namespace engine;
using namespace engine::CuttingGame::Extensions;

namespace {

// Latitude bands by longitude segments, two triangles each (those at the poles have no area).
MeshMaker Sphere(int bands, int segments) {
  MeshMaker m;
  constexpr float kPi = 3.14159265f;
  for (int i = 0; i <= bands; ++i)
    for (int j = 0; j <= segments; ++j) {
      float lat = kPi * static_cast<float>(i) / static_cast<float>(bands);
      float lon = 2 * kPi * static_cast<float>(j) / static_cast<float>(segments);
      Vector3 p(std::sin(lat) * std::cos(lon), std::cos(lat), std::sin(lat) * std::sin(lon));
      m.AddValues(p, {float(j) / float(segments), float(i) / float(bands)}, p, {1, 0, 0, 1});
    }
  for (int i = 0; i < bands; ++i)
    for (int j = 0; j < segments; ++j) {
      int a = i * (segments + 1) + j, b = a + segments + 1;
      m.AddTriangle(a, b, a + 1, 0);
      m.AddTriangle(a + 1, b, b + 1, 0);
    }
  return m;
}

const Plane kBlade(glm::normalize(Vector3(0.3f, 1, 0.2f)), 0.1f);

void BM_SliceSphereOnAWorker(benchmark::State& state) {
  const MeshMaker sphere = Sphere(50, 50);
  size_t capTriangles = 0;
  for (auto _ : state) {
    auto task = MeshExtensions::CutTaskAsync(sphere, kBlade, 1);
    while (!task->IsDone()) std::this_thread::yield();
    capTriangles = task->Result().first.Submeshes.at(1).size() / 3;
  }
  state.counters["triangles"] = 5000;
  state.counters["cap triangles"] = static_cast<double>(capTriangles);
}
BENCHMARK(BM_SliceSphereOnAWorker)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CutEngineMesh(benchmark::State& state) {
  test::Harness h;
  auto mesh = MeshExtensions::ToMeshes({Sphere(50, 50), MeshMaker{}}).first;
  for (auto _ : state) benchmark::DoNotOptimize(MeshExtensions::Cut(*mesh, kBlade, 1));
}
BENCHMARK(BM_CutEngineMesh)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
