// A 3D frame as the 3D games draw it: 500 lit fruit meshes, 20 waving skinned characters and
// particles under a sky, lit by the sun and a point light, into a 1280 x 720 target; on the GL
// backend (offscreen Mesa; the characters skinned in its vertex shader, or baked on the CPU as
// for the software raster) and on the CPU rasteriser. "allocs/frame" counts heap allocations
// per frame once the scene has settled: 0 on both.
#include <benchmark/benchmark.h>

#include "engine/anim/animation.h"
#include "engine/anim/model_clips.h"
#include "bench_gl.h"
#include "engine/render/render.h"
#include "engine/testing/count_allocations.h"
#include "engine/testing/harness.h"

using namespace engine;

namespace {

// Frames before allocations are counted: past the particles' lifetime (2 s), so that their
// buffers have reached their steady size.
constexpr int kSettle = 150;

std::shared_ptr<Model> Load(const char* name) {
  return Model::LoadFromFile(std::string(COOKING_ASSETS_DIR) + "/Models/" + name + ".glb");
}

void Scene3D(benchmark::State& state, bool gl) {
  test::Harness h;
  OffscreenGL* context = nullptr;
  if (gl && !(context = bench::UseGlBackend(state))) return;
  if (gl) static_cast<GLRenderBackend&>(RenderSystem::Get()->backend()).set_skinsOnGpu(state.range(1) != 0);
  Screen::SetResolution(1280, 720);
  auto* camGo = GameObject::Create("cam");
  camGo->transform()->set_position({0, 14, -26});
  camGo->transform()->LookAt(Vector3(0, 0, 4));
  auto* cam = camGo->AddComponent<Camera>();
  cam->orthographic = false;
  cam->fieldOfView = 50;
  cam->clearFlags = CameraClearFlags::Skybox;
  auto target = RenderTexture::Create(1280, 720);
  cam->targetTexture = target;
  auto* sun = GameObject::Create("sun")->AddComponent<Light>();
  sun->transform()->set_rotation(Quat::LookRotation(glm::normalize(Vector3(0.4f, -0.8f, 0.5f))));
  auto* lamp = GameObject::Create("lamp")->AddComponent<Light>();
  lamp->type = LightType::Point;
  lamp->transform()->set_position({0, 3, 0});
  lamp->range = 8;
  RenderSettings::ambientIntensity = 0.5f;

  const char* fruit[] = {"apple", "orange", "strawberry", "banana"};
  std::shared_ptr<Model> models[4];
  for (int i = 0; i < 4; ++i) models[i] = Load(fruit[i]);
  if (models[0]->empty()) return state.SkipWithError("the models are not in the data folder");
  for (int i = 0; i < 500; ++i) {
    GameObject* g = models[i % 4]->Instantiate();
    g->transform()->set_position({static_cast<float>(i % 25) * 1.2f - 15, 0, static_cast<float>(i / 25) * 1.2f - 6});
  }
  auto character = Load("character");
  auto clips = AnimationClipsOf(*character);
  const int characters = static_cast<int>(state.range(0));
  for (int i = 0; i < characters; ++i) {
    GameObject* g = character->Instantiate();
    g->transform()->set_position({static_cast<float>(i % 10) * 2.5f - 11, 0, -9.0f - 2.5f * static_cast<float>(i / 10)});
    auto* anim = g->AddComponent<Animation>();
    clips[0]->wrapMode = WrapMode::Loop;
    anim->clip = clips[0];
    anim->Play();
  }
  for (int i = 0; i < 4; ++i) {
    auto* ps = GameObject::Create("fx")->AddComponent<ParticleSystem>();
    ps->transform()->set_position({static_cast<float>(i) * 6 - 9, 1, 0});
    ps->emission.rateOverTime = 100.0f;
    ps->main.startLifetime = 2.0f;
    ps->main.gravityModifier = 0.3f;
  }
  for (int i = 0; i < kSettle; ++i) h.Step();
  long long allocations = 0;
  int frames = 0;
  for (auto _ : state) {
    long long before = test::AllocationCount();
    h.Step();
    if (context) context->context().Finish();
    allocations += test::AllocationCount() - before;
    ++frames;
  }
  state.counters["allocs/frame"] = static_cast<double>(allocations) / std::max(1, frames);
}

void BM_Gl3DScene(benchmark::State& state) { Scene3D(state, true); }
void BM_Cpu3DScene(benchmark::State& state) { Scene3D(state, false); }
// Arguments: skinned characters (0 shows what the rest of the scene costs); on GL, whether the
// backend skins them (1) or they are baked on the CPU (0).
BENCHMARK(BM_Gl3DScene)->Args({20, 1})->Args({20, 0})->Args({0, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cpu3DScene)->Arg(20)->Unit(benchmark::kMillisecond);

// Baking one skinned character (its bones moved every frame) without drawing it.
void BM_BakeSkinnedCharacter(benchmark::State& state) {
  test::Harness h;
  auto character = Load("character");
  if (character->empty()) return state.SkipWithError("the models are not in the data folder");
  GameObject* g = character->Instantiate();
  auto* skin = g->GetComponentInChildren<SkinnedMeshRenderer>();
  Transform* elbow = g->transform()->Find("Hips/UpperArm_R/LowerArm_R");
  float a = 0;
  for (auto _ : state) {
    elbow->set_localRotation(glm::angleAxis(a += 0.01f, Vector3(0, 0, 1)));
    benchmark::DoNotOptimize(skin->BakedMesh());
  }
  state.SetItemsProcessed(state.iterations() * skin->sharedMesh()->vertexCount());
}
BENCHMARK(BM_BakeSkinnedCharacter)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
