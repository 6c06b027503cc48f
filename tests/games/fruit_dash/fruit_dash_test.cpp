// "Fruit Dash": the race waits at the first stack with the hand until a touch, which jumps it; a
// stack run into stops the strawberry for a moment; a held finger jumps the rest to the finish.
#include <gtest/gtest.h>

#include "games/fruit_dash/FruitDashGame.h"
#include "engine/input/test_pointer.h"
#include "engine/render/screen.h"
#include "engine/testing/harness.h"
#include "engine/testing/main_camera.h"
#include "scenes/scenes.h"

using namespace engine;
using game::FruitDash::FruitDashRace;

namespace {

TEST(FruitDash, TheRaceWaitsWithTheHandAStackRunIntoIsAHitAndAHeldFingerRunsToTheFinish) {
  test::Harness h;
  test::Pointer pointer{h};
  scenes::RegisterAll();
  Screen::SetResolution(1280, 720);
  ASSERT_TRUE(h.LoadScene("FruitDash"));
  test::MainCamera();
  h.Step();
  FruitDashRace* race = nullptr;
  ASSERT_TRUE(h.StepUntil([&] {
    for (auto* r : FindObjectsOfType<FruitDashRace>())
      if (r->gameObject()->activeInHierarchy()) race = r;
    return race != nullptr;
  }, 20));
  h.Step(2);
  auto* player = race->manager->PlayerCharacter.get();
  ASSERT_NE(player, nullptr);
  ASSERT_TRUE(h.StepUntil([&] { return player->IsMoving() && player->Speed() == 0.0f; }, 6)) << "frozen at the first stack";
  GameObject* hand = race->transform()->Find("RaceHand/Offset/Hand")->gameObject();
  EXPECT_TRUE(hand->activeSelf()) << "the hand shows the touch";
  pointer.Tap({640, 360});
  EXPECT_EQ(race->Jumps(), 1);
  h.Step();
  EXPECT_FALSE(hand->activeSelf());
  // Nobody touches: the next stack stops it.
  ASSERT_TRUE(h.StepUntil([&] { return race->Hits() == 1; }, 6));
  // Held on: every stack after is jumped, over the finish.
  pointer.Press({640, 360});
  ASSERT_TRUE(h.StepUntil([&] { return race->Finished(); }, 30));
  pointer.Release({640, 360});
  EXPECT_EQ(race->Jumps(), 4);
  EXPECT_EQ(race->Hits(), 1);
}

}  // namespace
