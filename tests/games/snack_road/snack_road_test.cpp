// "Snack Road": a road into the monster's mouth feeds it and fills a star, one that ends away
// from it is a miss, and the last star ends the round.
#include <gtest/gtest.h>

#include "games/snack_road/SnackRoadRound.h"
#include "engine/input/test_pointer.h"
#include "engine/render/screen.h"
#include "scenes/scenes.h"
#include "engine/testing/harness.h"
#include "engine/testing/main_camera.h"

using namespace engine;
using game::SnackRoad::SnackRoadRound;

namespace {

class SnackRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    scenes::RegisterAll();
    Screen::SetResolution(1280, 720);
    ASSERT_TRUE(h.LoadScene("SnackRoad"));
    engine::test::MainCamera();
    h.Step();
  }
  SnackRoadRound* Round(const char* name) {
    SnackRoadRound* round = nullptr;
    const bool on = h.StepUntilReal([&] {
      for (auto* r : FindObjectsOfType<SnackRoadRound>())
        if (r->gameObject()->name() == name) round = r;
      return round != nullptr;
    });
    return on ? round : nullptr;
  }
  // A road from `from` through the middle to `to`, then the time the snack needs to roll it.
  void Road(Vector3 from, Vector3 to) {
    pointer.PressAt(from);
    const Vector3 mid = (from + to) * 0.5f + Vector3{0, 1, 0};
    for (int i = 0; i < 4; ++i) pointer.MoveTo(mid);
    pointer.ReleaseAt(to);
    h.Advance(4.0);
  }
  test::Harness h;
  test::Pointer pointer{h};
};

TEST_F(SnackRoad, ARoadIntoTheMouthFeedsTheMonsterAndOneElsewhereIsAMiss) {
  SnackRoadRound* round = Round("PinkMonster");
  ASSERT_NE(round, nullptr);
  const Vector3 mouth = round->mouth->position();
  Road({-6, 2, 0}, {-1, -3, 0});
  EXPECT_EQ(round->Misses(), 1);
  EXPECT_EQ(round->Fed(), 0);
  EXPECT_EQ(round->starRow->filled(), 0);
  for (int i = 1; i <= 3; ++i) {
    Road({-6, -2, 0}, mouth + Vector3{0.3f, 0.2f, 0});
    EXPECT_EQ(round->Fed(), i);
    EXPECT_EQ(round->starRow->filled(), i);
  }
  EXPECT_TRUE(round->Finished());
  EXPECT_FALSE(round->swipe->enabled()) << "no more roads once the monster is full";
  EXPECT_EQ(round->Misses(), 1);
}

}  // namespace
