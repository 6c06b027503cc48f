// The frame cost of the side-view drives after one and after five simulated minutes (the game
// scene alone, on the null backend), their finish moved out of reach: the road laid ahead and taken
// up behind, the wrapping tiles and the road objects must not gather objects or tweens as the
// drive goes on. "objects" and "tweens" count what the scene holds when the timing starts.
#include <benchmark/benchmark.h>

#include <functional>

#include "games/food_truck/FoodTruckGame.h"
#include "games/pizza_scooter/PizzaScooterGame.h"
#include "engine/core/scene.h"
#include "engine/render/screen.h"
#include "engine/testing/harness.h"
#include "engine/testing/main_camera.h"
#include "engine/tween/tween.h"

namespace game {
void RegisterFoodTruck();
void RegisterPizzaScooter();
}  // namespace game

using namespace engine;

namespace {

// What a child does every frame of the drive; `frame` counts from the scene's start.
using Drive = std::function<void(int frame)>;

void BM_DriveFrame(benchmark::State& state, const char* scene, const std::function<Drive()>& prepare) {
  static const bool registered = (game::RegisterFoodTruck(), game::RegisterPizzaScooter(), true);
  (void)registered;
  Screen::SetResolution(1280, 720);
  test::Harness h;
  if (!h.LoadScene(scene)) {
    state.SkipWithError("the scene did not load");
    return;
  }
  test::MainCamera();
  h.Step(90);
  Drive drive = prepare();
  const int frames = static_cast<int>(state.range(0)) * 60 * 60;
  int frame = 0;
  for (; frame < frames; ++frame) {
    drive(frame);
    h.Step();
  }
  state.counters["objects"] = static_cast<double>(FindObjectsOfType<Transform>(true).size());
  state.counters["tweens"] = tween::ActiveCount();
  for (auto _ : state) {
    drive(frame++);
    h.Step();
  }
}

// The truck's end out of reach; a lane change every two seconds.
Drive FoodTruck() {
  game::FoodTruck::FoodTruckRound* round = nullptr;
  for (auto* r : FindObjectsOfType<game::FoodTruck::FoodTruckRound>())
    if (r->gameObject()->activeInHierarchy()) round = r;
  if (!round) return [](int) {};
  round->manager->_endPosition.x = 1e7f;
  Ref<game::MavoBase::Core::GameTemplates::DrivingTwoLanes::DTLManager> m = round->manager;
  return [m](int frame) {
    if (m && frame % 120 == 0) m->OnTap();
  };
}

// The house out of reach; eight seconds forward, one back, one let go, over and over.
Drive PizzaScooter() {
  game::PizzaScooter::PizzaScooterRound* found = nullptr;
  for (auto* r : FindObjectsOfType<game::PizzaScooter::PizzaScooterRound>())
    if (r->gameObject()->activeInHierarchy()) found = r;
  if (!found) return [](int) {};
  found->manager->_endX = 1e7f;
  Ref<game::PizzaScooter::PizzaScooterRound> round = found;
  return [round](int frame) {
    if (!round) return;
    const int t = frame % 600;
    if (t == 0) round->Go();
    if (t == 480) round->Back();
    if (t == 540) round->Release();
  };
}

}  // namespace

BENCHMARK_CAPTURE(BM_DriveFrame, FoodTruck, "FoodTruck", FoodTruck)->Arg(1)->Arg(5)->Unit(benchmark::kMicrosecond)->Iterations(3600);
BENCHMARK_CAPTURE(BM_DriveFrame, PizzaScooter, "PizzaScooter", PizzaScooter)->Arg(1)->Arg(5)->Unit(benchmark::kMicrosecond)->Iterations(3600);
BENCHMARK_MAIN();
