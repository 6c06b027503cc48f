// The hay field at its busiest: five full rows of hay cubes (sixty blocks) and a finger carrying
// the leftmost column, five blocks high and wiggling, to and fro over the others. Each iteration
// is one 60 Hz frame of the game's own scene drawn on the GL backend (offscreen Mesa) into a
// 1280 x 720 target and finished.
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench_gl.h"
#include "games3d/hay_blocks3d/BlockMovementController.h"
#include "games3d/hay_blocks3d/HayStackGridHandler.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/testing/harness.h"

using namespace engine;
using game::HayBlocksGame::Scripts::BlockMovementController;
using game::HayBlocksGame::Scripts::HayStackGridHandler;

namespace game {
void RegisterHayBlocks3D();
}

namespace {

Vector2 ScreenOf(Vector3 world) {
  Vector3 s = Camera::main()->WorldToScreenPoint(world);
  return {s.x, s.y};
}

void BM_HayBlocksSceneGl(benchmark::State& state) {
  test::Harness h;
  std::shared_ptr<RenderTexture> target;
  OffscreenGL* context = bench::LoadSceneOnGl(state, h, game::RegisterHayBlocks3D, "HayBlocks3D", COOKING_ASSETS_DIR, target);
  if (!context) return;
  h.Advance(1.0);
  HayStackGridHandler* grid = HayStackGridHandler::Instance();
  if (grid->blocksData.empty()) return state.SkipWithError("no panel entries");
  // A row of singles at a time, dropped from the top row onto the ones below.
  for (int row = 0; row < 5; ++row) {
    for (int x = grid->leftBound; x <= grid->rightBound; ++x) {
      GameObject* made = Instantiate(grid->blocksData[0].blockTemplate, Vector3(static_cast<float>(x), static_cast<float>(grid->topBound), 0),
                                     Quat::identity());
      auto* block = made ? made->GetComponent<BlockMovementController>() : nullptr;
      if (!block) return state.SkipWithError("the single makes no block");
      grid->SetBlocksParent(made->transform());
      block->DropInToTheGrid();
      grid->AddToGeneratedList(block);
    }
    h.Advance(2.0);
  }
  if (grid->GeneratedBlocks().size() != 60) return state.SkipWithError("the field did not fill");
  const Vector2 from = ScreenOf({static_cast<float>(grid->leftBound), static_cast<float>(grid->bottomBound), 0});
  InputFeed::PointerDown(from, true);
  h.Step();
  if (grid->stackBlocks.size() != 5) return state.SkipWithError("the column was not taken up");
  float a = 0;
  for (auto _ : state) {
    a += 0.05f;
    InputFeed::PointerMove(from + Vector2(300 + 260 * std::sin(a), 120 + 60 * std::cos(a)));
    h.Step();
    context->context().Finish();
  }
  InputFeed::PointerUp(from);
  h.Step();
}
BENCHMARK(BM_HayBlocksSceneGl)->Iterations(150)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
