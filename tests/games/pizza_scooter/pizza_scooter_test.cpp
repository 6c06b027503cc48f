// "Pizza Scooter": held, the green button rides the scooter over the hills to the house, picking
// the slices on the way; going back past the start is refused. (A long ride's frame cost is in
// bench/bench_drives.cpp.)
#include <gtest/gtest.h>

#include <cmath>

#include "games/pizza_scooter/PizzaScooterGame.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/testing/harness.h"
#include "engine/testing/main_camera.h"
#include "scenes/scenes.h"

using namespace engine;
using game::PizzaScooter::PizzaScooterRound;

namespace {

class PizzaScooter : public ::testing::Test {
 protected:
  void SetUp() override {
    scenes::RegisterAll();
    Screen::SetResolution(1280, 720);
    ASSERT_TRUE(h.LoadScene("PizzaScooter"));
    engine::test::MainCamera();
    h.Step();
    ASSERT_TRUE(h.StepUntil([&] {
      for (auto* r : FindObjectsOfType<PizzaScooterRound>())
        if (r->gameObject()->activeInHierarchy()) round = r;
      return round != nullptr;
    }, 20));
    h.Advance(0.5);
  }
  float X() const { return round->manager->Vehicle()->position().x; }
  test::Harness h;
  PizzaScooterRound* round = nullptr;
};

TEST_F(PizzaScooter, HeldTheScooterRidesToTheHousePickingSlicesAndBackPastTheStartIsRefused) {
  const float start = X();
  round->Back();
  h.Step();
  EXPECT_EQ(round->Refused(), 1) << "nothing behind the start";
  EXPECT_EQ(round->manager->HorizontalAxisValue, 0);
  round->Go();
  ASSERT_TRUE(h.StepUntil([&] { return round->Arrived(); }, 60)) << "stopped at x " << X();
  EXPECT_GT(X(), 110.0f);
  EXPECT_GE(round->Picked(), 8) << "riding through the slices picks them";
  EXPECT_EQ(round->Righted(), 0) << "the hills never turn it over";
  EXPECT_TRUE(round->starRow->full());
  EXPECT_GT(Camera::main()->transform()->position().x, start + 80) << "the camera rode along";
}

TEST_F(PizzaScooter, AScooterOnItsBackIsSetOnItsWheelsAgain) {
  Transform* scooter = round->manager->Vehicle();
  // Turned over about the body's middle, wheels up, a little above the road.
  const Vector2 c = round->bodies[0]->position();
  for (const Ref<Rigidbody2D>& b : round->bodies) {
    b->set_rotation(180);
    b->set_position(c * 2.0f - b->position() + Vector2{0, 1.5f});
  }
  h.Advance(0.5);
  EXPECT_EQ(round->Righted(), 0) << "a moment upside down is not yet a fall";
  ASSERT_TRUE(h.StepUntil([&] { return round->Righted() == 1; }, 3));
  h.Advance(1.5);
  float a = scooter->eulerAngles().z;
  if (a > 180) a -= 360;
  EXPECT_LT(std::abs(a), 30.0f) << "back on its wheels";
  EXPECT_EQ(round->Righted(), 1);
  round->Go();
  const float x = scooter->position().x;
  h.Advance(2);
  EXPECT_GT(scooter->position().x, x + 3) << "and it rides on";
}

}  // namespace
