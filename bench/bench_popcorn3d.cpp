// The popcorn machine at its busiest: a finger held on the pan pours a kernel every tenth of a
// second until all 250 pooled kernels are in play, popping, flying and landing in the pan. Each
// iteration is one 60 Hz frame (the spawner, every kernel's life and the 3D physics step).
// BM_PopcornSceneGl is the same moment of the game's own scene, drawn on the GL backend
// (offscreen Mesa) into a 1280 x 720 target and finished each frame.
#include <benchmark/benchmark.h>

#include "bench_gl.h"
#include "engine/render/camera.h"

#include "games3d/popcorn3d/Popcorn.h"
#include "engine/input/input.h"
#include "engine/physics3d/physics3d.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/screen.h"
#include "engine/testing/harness.h"
#include "engine/testing/main_camera.h"

using namespace engine;
using namespace game::Popcorn3D;

namespace game {
void RegisterPopcorn3D();
}

namespace {

GameObject* Kernel(bool poppable, const std::shared_ptr<Mesh>& popped) {
  auto* k = GameObject::Create("Kernel");
  k->AddComponent<SphereCollider>()->set_radius(0.06f);
  k->AddComponent<Rigidbody>();
  auto* corn = GameObject::Create("Corn");
  corn->transform()->SetParent(k->transform(), false);
  corn->AddComponent<MeshFilter>();
  corn->AddComponent<MeshRenderer>();
  corn->SetActive(false);
  auto* seed = GameObject::Create("Seed");
  seed->transform()->SetParent(k->transform(), false);
  seed->AddComponent<MeshFilter>();
  seed->AddComponent<MeshRenderer>();
  auto* pop = k->AddComponent<Pop>();
  pop->isPoppable = poppable;
  pop->seed = k;
  pop->lowerLimit = 150;
  pop->upperLimit = 250;
  pop->_poppCornMesh = {popped};
  return k;
}

void BM_PopcornPour(benchmark::State& state) {
  test::Harness h;
  Screen::SetResolution(1280, 720);
  auto* cam = test::MainCamera(3.6f);
  cam->transform()->set_position({0, 1, -10});
  auto* pan = GameObject::Create("Pan");
  pan->set_tag("Player");
  pan->transform()->set_position({0, -1, 0.2f});
  pan->AddComponent<BoxCollider>()->set_size({6, 0.2f, 3});
  auto* back = GameObject::Create("Back");
  back->transform()->set_position({0, 0, 1});
  back->AddComponent<BoxCollider>()->set_size({8, 6, 0.1f});
  auto popped = Mesh::Create();
  auto* spawner = GameObject::Create("Spawner")->AddComponent<Spawner>();
  spawner->popableSeed = Prefab("Kernel", [popped] { return Kernel(true, popped); });
  spawner->unpopableSeed = Prefab("Dud", [popped] { return Kernel(false, popped); });
  spawner->seedHolder = GameObject::Create("SeedHolder")->transform();
  h.Step();
  InputFeed::PointerDown({640, 360}, true);
  h.Advance(25);  // every kernel poured once, the early ones already cycled
  int frames = 0;
  for (auto _ : state) {
    h.Step();
    ++frames;
  }
  int active = 0;
  for (const auto& k : spawner->pool()) active += k->activeSelf() ? 1 : 0;
  state.counters["active"] = active;
  InputFeed::PointerUp({640, 360});
  benchmark::DoNotOptimize(frames);
}
BENCHMARK(BM_PopcornPour)->Iterations(600)->Unit(benchmark::kMicrosecond);

void BM_PopcornSceneGl(benchmark::State& state) {
  test::Harness h;
  std::shared_ptr<RenderTexture> target;
  OffscreenGL* context = bench::LoadSceneOnGl(state, h, game::RegisterPopcorn3D, "Popcorn3D", COOKING_ASSETS_DIR, target);
  if (!context) return;
  auto* spawner = FindObjectOfType<Spawner>();
  if (!spawner) return state.SkipWithError("no spawner in the scene");
  h.Step();
  const Vector3 over = Camera::main()->WorldToScreenPoint({0.5f, 0.1f, 0.2f});
  InputFeed::PointerDown({over.x, over.y}, true);
  h.Advance(25);
  for (auto _ : state) {
    h.Step();
    context->context().Finish();
  }
  int active = 0;
  for (const auto& k : spawner->pool()) active += k->activeSelf() ? 1 : 0;
  state.counters["active"] = active;
  InputFeed::PointerUp({over.x, over.y});
}
BENCHMARK(BM_PopcornSceneGl)->Iterations(300)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
