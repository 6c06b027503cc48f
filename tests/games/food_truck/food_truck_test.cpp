// "Food Truck": a tap anywhere changes lanes, food fills the stars, the drive ends at the stand and
// the next round starts with the view back where it began.
#include <gtest/gtest.h>

#include "games/food_truck/FoodTruckGame.h"
#include "minigame/MiniGame.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "scenes/scenes.h"
#include "engine/testing/harness.h"
#include "engine/testing/main_camera.h"

using namespace engine;
using game::FoodTruck::FoodTruckRound;

namespace {

class FoodTruck : public ::testing::Test {
 protected:
  void SetUp() override {
    scenes::RegisterAll();
    Screen::SetResolution(1280, 720);
    ASSERT_TRUE(h.LoadScene("FoodTruck"));
    engine::test::MainCamera();
    h.Step();
  }
  FoodTruckRound* Round(const char* name) {
    FoodTruckRound* round = nullptr;
    const bool on = h.StepUntil([&] {
      for (auto* r : FindObjectsOfType<FoodTruckRound>())
        if (r->gameObject()->name() == name && r->gameObject()->activeInHierarchy()) round = r;
      return round != nullptr;
    }, 20);
    return on ? round : nullptr;
  }
  test::Harness h;
};

TEST_F(FoodTruck, ATapChangesLanesFoodFillsStarsAndTheStandEndsTheRound) {
  FoodTruckRound* round = Round("Breakfast");
  ASSERT_NE(round, nullptr);
  auto* m = round->manager.get();
  ASSERT_TRUE(h.StepUntil([&] { return m->CurrentSpeed() > 5.9f; }, 3)) << "the drive starts by itself";
  // Steer for the food: change lanes whenever the next pickup is in the other one.
  bool changed = false;
  while (!round->Arrived() && h.StepUntil([&] { return round->Arrived() || round->LaneToTake().has_value(); }, 30)) {
    if (round->Arrived()) break;
    const bool low = m->IsInBottomLane();
    m->OnTap();
    changed = changed || low != m->IsInBottomLane();
    h.Advance(0.6);
  }
  EXPECT_TRUE(changed);
  EXPECT_TRUE(round->Arrived());
  EXPECT_GE(round->Picked(), 5) << "steering for the food picks most of it";
  EXPECT_TRUE(round->starRow->full());
  Camera* cam = Camera::main();
  EXPECT_GT(cam->transform()->position().x, 60.0f) << "the camera rode along";
  FoodTruckRound* next = Round("Lunch");
  ASSERT_NE(next, nullptr);
  h.Step(2);
  EXPECT_NEAR(cam->transform()->position().x, 0.0f, 0.5f) << "the next drive starts in view";
}

}  // namespace
