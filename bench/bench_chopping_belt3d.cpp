// Chopping Belt at its busiest: a finger held for a while, so the knife has been chopping every
// item that passed and the belt carries a trail of tumbling pieces, with the juice splatter
// going off. Each iteration is one 60 Hz frame of the game's own scene drawn on the GL backend
// (offscreen Mesa) into a 1280 x 720 target and finished, the finger still down (the frames
// with a cut in them wait for the slicer), or lifted.
#include <benchmark/benchmark.h>

#include "bench_gl.h"
#include "games3d/chopping_belt3d/CuttingGame.h"
#include "engine/input/input.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/testing/harness.h"

using namespace engine;

namespace game {
void RegisterChoppingBelt3D();
}

namespace {

int Pieces() {
  int n = 0;
  for (Rigidbody* b : FindObjectsOfType<Rigidbody>()) n += b->gameObject()->name() == "LeftSide" || b->gameObject()->name() == "RightSide";
  return n;
}

void BM_ChoppingBeltSceneGl(benchmark::State& state) {
  test::Harness h;
  std::shared_ptr<RenderTexture> target;
  OffscreenGL* context = bench::LoadSceneOnGl(state, h, game::RegisterChoppingBelt3D, "ChoppingBelt3D", COOKING_ASSETS_DIR, target);
  if (!context) return;
  h.Advance(4);  // the first item reaches the knife
  InputFeed::PointerDown({640, 300}, true);
  h.Advance(6);
  if (Pieces() < 8) return state.SkipWithError("the knife cut too little");
  // Argument 1: the finger lifted, the pieces tumbling on without new cuts.
  if (state.range(0) == 1) InputFeed::PointerUp({640, 300});
  for (auto _ : state) {
    h.Step();
    context->context().Finish();
  }
  state.counters["pieces"] = static_cast<double>(Pieces());
  InputFeed::PointerUp({640, 300});
}
BENCHMARK(BM_ChoppingBeltSceneGl)->Arg(0)->Arg(1)->Iterations(300)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
