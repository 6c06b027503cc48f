// "Spot the Difference": a tap beside the differences finds nothing, and taps where the idle hand
// points find them all and end each table.
#include <gtest/gtest.h>

#include "games/food_differences/FoodDifferencesRound.h"
#include "templates/find_the_difference/FindTheDifference.h"
#include "engine/input/event_system.h"
#include "engine/input/physics2d_raycaster.h"
#include "engine/input/test_pointer.h"
#include "engine/render/screen.h"
#include "engine/testing/harness.h"
#include "engine/testing/main_camera.h"
#include "scenes/scenes.h"

using namespace engine;
using game::FoodDifferences::FoodDifferencesRound;

TEST(FoodDifferences, MissesFindNothingAndTheHintsFindEveryDifference) {
  test::Harness h;
  scenes::RegisterAll();
  Screen::SetResolution(1280, 720);
  ASSERT_TRUE(h.LoadScene("FoodDifferences"));
  test::MainCamera()->gameObject()->AddComponent<Physics2DRaycaster>();
  GameObject::Create("EventSystem")->AddComponent<EventSystem>();
  test::Pointer finger(h);
  for (const char* name : {"BreakfastTable", "LunchTable"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(h.StepUntil([&] { return GameObject::Find(name) != nullptr; }, 10));
    auto* round = GameObject::Find(name)->GetComponent<FoodDifferencesRound>();
    auto* game = round->game.get();
    h.Advance(0.5);
    int ended = 0;
    game->onGameComplete.AddListener(round, [&] { ++ended; });
    // The middle of the right picture's table edge: no difference there.
    finger.TapAt(game->image2Transform->position() + Vector3{0, -3.0f, 0});
    h.Step();
    EXPECT_EQ(game->starProgressPanel->CurrentProgress(), 0);
    const int count = static_cast<int>(game->_leftColumnTappables.size());
    EXPECT_GE(count, 3);
    for (int i = 0; i < count; ++i) {
      auto gesture = round->HintGesture();
      ASSERT_TRUE(gesture);
      // Half the time on the right picture, where the zone was mirrored to.
      const Vector3 shift = i % 2 ? game->image2Transform->position() - game->image1Transform->position() : Vector3{0, 0, 0};
      finger.TapAt(gesture->from + shift);
      h.Advance(0.3);
      EXPECT_EQ(game->FoundCount(), i + 1);
    }
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(round->HintGesture());
  }
}
