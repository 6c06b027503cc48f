// The render stage: building and sorting a frame of many sprites, the CPU rasterizer drawing a
// camera into a render texture (and the GL backend doing the same on offscreen Mesa), particle
// simulation, and PNG encoding.
#include <benchmark/benchmark.h>

#include "bench_gl.h"
#include "engine/render/effect_materials.h"
#include "engine/render/render.h"
#include "engine/testing/harness.h"

using namespace engine;

namespace {
std::shared_ptr<Sprite> MakeSprite(int px) {
  auto tex = Texture2D::Create(px, px);
  tex->Fill(Color(1, 1, 1, 0.5f));
  return Sprite::Create(tex, Rect(0, 0, float(px), float(px)), {0.5f, 0.5f}, float(px));
}

Camera* MakeCamera() {
  Screen::SetResolution(1920, 1080);
  auto* go = GameObject::Create("cam");
  go->transform()->set_position({0, 0, -10});
  auto* c = go->AddComponent<Camera>();
  c->orthographic = true;
  return c;
}

// Sprites spread over (and past) the view, on mixed layers and orders; items = sprites.
void BM_BuildFrameOfSprites(benchmark::State& state) {
  test::Harness h;
  MakeCamera();
  auto sprite = MakeSprite(16);
  const int n = static_cast<int>(state.range(0));
  const char* layers[] = {"Background", "Default", "Midground", "Foreground"};
  for (int i = 0; i < n; ++i) {
    auto* g = GameObject::Create("s");
    g->transform()->set_position({float(i % 40) * 0.5f - 10, float(i / 40 % 30) * 0.4f - 6, 0});
    auto* sr = g->AddComponent<SpriteRenderer>();
    sr->set_sprite(sprite);
    sr->set_sortingLayerName(layers[i % 4]);
    sr->sortingOrder = i % 7;
  }
  h.Step(2);
  for (auto _ : state) h.Step();
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_BuildFrameOfSprites)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

enum class Read { Never, EveryFrame };

// A screenshot-sized camera target with a full-screen backdrop and 200 blended sprites, drawn
// with `material` (null: the default). With Read::EveryFrame a texel is read after each frame,
// so the GL backend reads the whole target back every time.
void CameraIntoRenderTexture(benchmark::State& state, bool gl, Read read = Read::Never,
                             std::shared_ptr<Material> material = nullptr) {
  test::Harness h;
  OffscreenGL* context = nullptr;
  if (gl && !(context = bench::UseGlBackend(state))) return;
  Camera* cam = MakeCamera();
  const int w = static_cast<int>(state.range(0));
  auto target = RenderTexture::Create(w, w * 9 / 16);
  cam->targetTexture = target;
  auto back = GameObject::Create("back");
  back->transform()->set_localScale({20, 12, 1});
  back->AddComponent<SpriteRenderer>()->set_sprite(MakeSprite(64));
  auto sprite = MakeSprite(32);
  for (int i = 0; i < 200; ++i) {
    auto* g = GameObject::Create("s");
    g->transform()->set_position({float(i % 20) - 9.5f, float(i / 20) - 4.5f, 0});
    auto* sr = g->AddComponent<SpriteRenderer>();
    sr->set_sprite(sprite);
    if (material) sr->set_sharedMaterial(material);
  }
  h.Step(2);
  for (auto _ : state) {
    h.Step();
    if (read == Read::EveryFrame) benchmark::DoNotOptimize(target->Texel(0, 0));
    // Each frame's pixels are drawn before the next starts, as a window's swap would wait.
    if (context) context->context().Finish();
  }
  state.SetItemsProcessed(state.iterations() * w * (w * 9 / 16));
}
void BM_CpuCameraIntoRenderTexture(benchmark::State& state) { CameraIntoRenderTexture(state, false); }
// The whole frame; the target's pixels are read back only when the CPU reads them.
void BM_GlCameraIntoRenderTexture(benchmark::State& state) { CameraIntoRenderTexture(state, true); }
// The same with the target read back after every frame.
void BM_GlCameraIntoRenderTextureReadBack(benchmark::State& state) {
  CameraIntoRenderTexture(state, true, Read::EveryFrame);
}
BENCHMARK(BM_CpuCameraIntoRenderTexture)->Arg(512)->Arg(1024)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GlCameraIntoRenderTexture)->Arg(512)->Arg(1024)->Unit(benchmark::kMillisecond);
// The same with the CPU time of every thread of the process (the driver's rasterising ones too).
BENCHMARK(BM_GlCameraIntoRenderTexture)
    ->Name("BM_GlCameraIntoRenderTextureAllThreads")
    ->Arg(1024)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GlCameraIntoRenderTextureReadBack)->Arg(1024)->Unit(benchmark::kMillisecond);

// The effect materials' cost: the 200 sprites of the scene above drawn with each (1024 x 576),
// in the order of EffectArgs.
std::shared_ptr<Material> EffectMaterial(int i) {
  auto mask = Texture2D::Create(32, 32);
  mask->Fill(Color(1, 0, 0, 0.5f));
  switch (i) {
    case 0: return Material::Create("Sprites/Default");
    case 1: return effects::AlphaMaskPaint(nullptr, mask);
    case 2: return effects::TraceMask(nullptr, mask);
    case 3: return effects::TraceBrush(nullptr);
    case 4: return effects::LineFill(3, -0.3f);
    case 5: return effects::Shine(0.5f);
    case 6: return effects::Blur(4);
    default: return effects::SoftShadow(Color(0, 0, 0, 0.5f), 6);
  }
}
// material: 0 plain, 1 alpha mask, 2 trace mask, 3 trace brush, 4 line fill, 5 shine, 6 blur,
// 7 soft shadow.
void EffectArgs(benchmark::internal::Benchmark* b) {
  b->ArgNames({"width", "material"});
  for (int i = 0; i < 8; ++i) b->Args({1024, i});
}
void BM_CpuEffectMaterial(benchmark::State& state) {
  CameraIntoRenderTexture(state, false, Read::Never, EffectMaterial(static_cast<int>(state.range(1))));
}
void BM_GlEffectMaterial(benchmark::State& state) {
  CameraIntoRenderTexture(state, true, Read::Never, EffectMaterial(static_cast<int>(state.range(1))));
}
BENCHMARK(BM_CpuEffectMaterial)->Apply(EffectArgs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GlEffectMaterial)->Apply(EffectArgs)->Unit(benchmark::kMillisecond);

// Ten looping systems at 100 particles/s with 2 s lifetimes (about 2000 particles alive).
void BM_ParticleSimulation(benchmark::State& state) {
  test::Harness h;
  MakeCamera();
  for (int i = 0; i < 10; ++i) {
    auto* ps = GameObject::Create("fx")->AddComponent<ParticleSystem>();
    ps->emission.rateOverTime = 100.0f;
    ps->main.startLifetime = 2.0f;
    ps->main.gravityModifier = 0.5f;
  }
  h.Advance(3);
  for (auto _ : state) h.Step();
}
BENCHMARK(BM_ParticleSimulation)->Unit(benchmark::kMicrosecond);

void BM_EncodePng(benchmark::State& state) {
  test::Harness h;
  auto t = Texture2D::Create(256, 256);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) t->SetPixel32(x, y, Color32(uint8_t(x), uint8_t(y), uint8_t(x ^ y), 255));
  for (auto _ : state) benchmark::DoNotOptimize(t->EncodeToPNG());
}
BENCHMARK(BM_EncodePng)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
