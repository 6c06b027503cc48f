// "Snack Shot": a sideways fling picks nothing (a miss), a straight pull from under a fruit picks
// it, the tomato rolls under the next one after each landing, and the shape picked clean ends
// the round.
#include <gtest/gtest.h>

#include "games/snack_shot/SnackShotRound.h"
#include "engine/input/test_pointer.h"
#include "engine/render/screen.h"
#include "scenes/scenes.h"
#include "engine/testing/harness.h"
#include "engine/testing/main_camera.h"

using namespace engine;
using game::SnackShot::SnackShotRound;

namespace {

class SnackShot : public ::testing::Test {
 protected:
  void SetUp() override {
    scenes::RegisterAll();
    Screen::SetResolution(1280, 720);
    ASSERT_TRUE(h.LoadScene("SnackShot"));
    test::MainCamera();
    h.Step();
    ASSERT_TRUE(h.StepUntilReal([&] {
      for (auto* r : FindObjectsOfType<SnackShotRound>())
        if (r->gameObject()->name() == "Rainbow") round = r;
      return round != nullptr;
    }));
  }
  // Ready for the next shot, or done.
  bool Ready() { return h.StepUntil([&] { return round->ready() || round->Finished(); }, 6); }
  void Pull(Vector3 from, Vector3 to) {
    pointer.PressAt(from);
    for (int i = 1; i <= 5; ++i) pointer.MoveTo(from + (to - from) * (static_cast<float>(i) / 5.0f));
    pointer.ReleaseAt(to);
  }
  test::Harness h;
  test::Pointer pointer{h};
  SnackShotRound* round = nullptr;
};

TEST_F(SnackShot, StraightPullsPickTheShapeCleanAndAFlingThatPicksNothingIsAMiss) {
  ASSERT_TRUE(Ready());
  const size_t fruit = round->Hanging().size();
  ASSERT_EQ(fruit, 7u);
  EXPECT_EQ(round->counter->targetValue, 7);
  Pull({-1, -2, 0}, {1.5f, -1.7f, 0});
  ASSERT_TRUE(Ready());
  EXPECT_EQ(round->misses(), 1);
  EXPECT_EQ(round->picked(), 0);
  for (int shot = 0; shot < 7 && !round->Finished(); ++shot) {
    const Transform* ball = round->shooter->transform();
    const float x = ball->position().x;
    const size_t before = round->Hanging().size();
    bool under = false;
    for (Transform* f : round->Hanging()) under = under || std::abs(f->position().x - x) < 0.05f;
    EXPECT_TRUE(under) << "the tomato waits under a fruit";
    Pull({0, -1, 0}, {0, -2.5f, 0});
    ASSERT_TRUE(Ready()) << "shot " << shot;
    EXPECT_LT(round->Hanging().size(), before);
  }
  EXPECT_TRUE(round->Finished());
  EXPECT_EQ(round->picked(), 7);
  EXPECT_EQ(round->misses(), 1);
}

}  // namespace
