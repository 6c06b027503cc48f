// The ice-cream kitchen at its busiest: the three ingredients poured and stirred, the mixture
// pouring into the cone while the ice cream spins out and the stars burst. Each iteration is one
// 60 Hz frame of the game's own scene drawn on the GL backend (offscreen Mesa) into a
// 1280 x 720 target and finished.
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench_gl.h"
#include "games3d/ice_cream3d/IceCreamKitchen.h"
#include "games3d/ice_cream3d/IceCreamRound.h"
#include "minigame/helpers3d/DragDropHandler.h"
#include "minigame/helpers3d/MixingHandler.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/testing/harness.h"

using namespace engine;
using game::IceCreamGame::IceCreamRound;

namespace game {
void RegisterIceCream3D();
}

namespace {

Vector2 Middle(Transform* t) {
  Vector3 s = Camera::main()->WorldToScreenPoint(BoundsOfRenderersInChildren(t->gameObject()).center);
  return {s.x, s.y};
}

void Drag(test::Harness& h, Vector2 from, Vector2 to) {
  InputFeed::PointerDown(from, true);
  h.Step();
  for (int i = 1; i <= 20; ++i) {
    InputFeed::PointerMove(from + (to - from) * (static_cast<float>(i) / 20));
    h.Step();
  }
  InputFeed::PointerUp(to);
  h.Step();
}

void BM_IceCreamSceneGl(benchmark::State& state) {
  test::Harness h;
  std::shared_ptr<RenderTexture> target;
  OffscreenGL* context = bench::LoadSceneOnGl(state, h, game::RegisterIceCream3D, "IceCream3D", COOKING_ASSETS_DIR, target);
  if (!context) return;
  auto* round = FindObjectOfType<IceCreamRound>();
  if (!round || round->ingredients.size() != 3) return state.SkipWithError("no round in the scene");
  h.Step();
  const Vector2 bowl = Middle(round->bowl.get());
  Drag(h, Middle(round->ingredients[0].drag->transform()), bowl);
  h.Advance(3);
  InputFeed::PointerDown(Middle(round->door->transform()), true);
  h.Step();
  InputFeed::PointerUp(Middle(round->door->transform()));
  h.Advance(1);
  for (size_t i : {1u, 2u}) {
    Drag(h, Middle(round->ingredients[i].drag->transform()), bowl);
    h.Advance(3);
  }
  InputFeed::PointerDown(bowl, true);
  for (float a = 0, t = 0; t < round->mixer->Duration + 0.3f; a -= 0.12f, t += 1.0f / 60) {
    InputFeed::PointerMove(Vector2(640, 360) + Vector2(std::cos(a), std::sin(a)) * 150.0f);
    h.Step();
  }
  InputFeed::PointerUp({640, 360});
  h.Advance(1.2);  // the ice cream comes out, the stars are about to burst
  if (round->stage() != IceCreamRound::Stage::Done) return state.SkipWithError("the round did not reach its end");
  for (auto _ : state) {
    h.Step();
    context->context().Finish();
  }
}
BENCHMARK(BM_IceCreamSceneGl)->Iterations(150)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
