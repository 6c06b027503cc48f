// "Flip in Time": taps anywhere stop the bar; the glow shows only while a tap would hit; hits
// fill the stars and the full row stops the bar and ends the round; the second round is the
// brisker difficulty; the idle hand points at the green part.
#include <gtest/gtest.h>

#include "games/food_flip/FoodFlipRound.h"
#include "minigame/MiniGame.h"
#include "minigame/touch/HandTutorial.h"
#include "engine/input/event_system.h"
#include "engine/input/physics2d_raycaster.h"
#include "engine/input/test_pointer.h"
#include "engine/render/screen.h"
#include "engine/testing/harness.h"
#include "engine/testing/main_camera.h"
#include "scenes/scenes.h"

using namespace engine;
using game::FoodFlip::FoodFlipRound;

namespace {

class FoodFlip : public ::testing::Test {
 protected:
  void SetUp() override {
    scenes::RegisterAll();
    Screen::SetResolution(1280, 720);
    ASSERT_TRUE(h.LoadScene("FoodFlip"));
    test::MainCamera()->gameObject()->AddComponent<Physics2DRaycaster>();
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    h.Step();
  }
  FoodFlipRound* Round(const char* name) {
    FoodFlipRound* round = nullptr;
    h.StepUntil([&] {
      GameObject* g = GameObject::Find(name);
      round = g ? g->GetComponent<FoodFlipRound>() : nullptr;
      return round && round->game->LevelRunning();
    }, 20);
    if (round) round->game->onGameComplete.AddListener(round, [this] { ++ended; });
    return round;
  }
  // A tap anywhere: away from the bar, or on its green part.
  void Tap(bool onBar = false) {
    auto* green = GameObject::Find("GreenArea");
    finger.Tap(onBar && green ? test::Pointer::ScreenOf(green->transform()->position()) : Vector2{80, 650});
  }
  test::Harness h;
  test::Pointer finger{h};
  int ended = 0;
};

TEST_F(FoodFlip, TheGlowTellsWhenATapHitsAndAFullRowEndsTheRound) {
  FoodFlipRound* round = Round("Eggs");
  ASSERT_NE(round, nullptr);
  auto* game = round->game.get();
  EXPECT_GE(game->currentSpeed, 2.4f);
  EXPECT_LE(game->currentSpeed, 3.2f);
  // A tap while the glow is off is a miss.
  ASSERT_TRUE(h.StepUntil([&] { return !round->Glowing() && !game->tapInTimePanel->ArrowOverGreenArea(); }, 5));
  Tap();
  EXPECT_EQ(round->Misses(), 1);
  EXPECT_EQ(game->starProgressPanel->CurrentProgress(), 0);
  EXPECT_TRUE(game->LevelRunning());
  // Whenever it glows the arrow is over the green part.
  for (int i = 0; i < 240; ++i) {
    h.Step();
    if (round->Glowing()) ASSERT_TRUE(game->tapInTimePanel->ArrowOverGreenArea()) << "frame " << i;
  }
  for (int star = 1; star <= 3; ++star) {
    ASSERT_TRUE(h.StepUntil([&] { return round->Glowing(); }, 10)) << "star " << star;
    Tap(star % 2 == 1);
    EXPECT_EQ(round->Hits(), star);
    EXPECT_EQ(game->starProgressPanel->CurrentProgress(), star);
  }
  EXPECT_TRUE(round->Finished());
  EXPECT_FALSE(game->LevelRunning()) << "the bar stops on the last star";
  EXPECT_FALSE(round->TapPoint());
  Tap();
  EXPECT_EQ(round->Hits() + round->Misses(), 4);
  EXPECT_EQ(ended, 0);
  ASSERT_TRUE(h.StepUntil([&] { return ended == 1; }, FoodFlipRound::EndDelaySeconds + 0.5));

  FoodFlipRound* pizza = Round("Pizza");
  ASSERT_NE(pizza, nullptr);
  EXPECT_GE(pizza->game->currentSpeed, 3.4f);
  EXPECT_LE(pizza->game->currentSpeed, 4.4f);
  EXPECT_LE(pizza->game->currentGreenAreaSize, 0.24f);
}

TEST_F(FoodFlip, AChildWhoWaitsIsShownWhereToTap) {
  auto* tutorial = FindObjectOfType<game::Common::Scripts::HandTutorial>();
  ASSERT_NE(tutorial, nullptr);
  FoodFlipRound* round = Round("Eggs");
  ASSERT_NE(round, nullptr);
  ASSERT_TRUE(h.StepUntil([&] { return tutorial->_hand->activeSelf(); }, 12));
  std::optional<Vector3> p = round->TapPoint();
  ASSERT_TRUE(p);
  EXPECT_NEAR(tutorial->_hand->transform()->position().x, p->x, 0.1f);
}

}  // namespace
