// "Colour by Number": every number stands in an area of its own, and taps where the idle hand
// points colour each picture to its end.
#include <gtest/gtest.h>

#include "games/food_numbers/FoodNumbersRound.h"
#include "minigame/MiniGame.h"
#include "templates/color_by_number/ColorByNumberManager.h"
#include "engine/input/event_system.h"
#include "engine/input/physics2d_raycaster.h"
#include "engine/input/test_pointer.h"
#include "engine/render/screen.h"
#include "engine/testing/harness.h"
#include "engine/testing/main_camera.h"
#include "scenes/scenes.h"

using namespace engine;
using game::FoodNumbers::FoodNumbersRound;

TEST(FoodNumbers, EveryNumberHasAnAreaAndTheHintsColourEachPicture) {
  test::Harness h;
  scenes::RegisterAll();
  Screen::SetResolution(1280, 720);
  ASSERT_TRUE(h.LoadScene("FoodNumbers"));
  // The game scene's camera and event system, which the sequence scene is loaded beside.
  test::MainCamera()->gameObject()->AddComponent<Physics2DRaycaster>();
  GameObject::Create("EventSystem")->AddComponent<EventSystem>();
  test::Pointer finger(h);
  // The pictures are played in this order because the wait below for the second one only begins
  // once the first has reported its end.
  for (const char* name : {"IceCreamNumbers", "CupcakeNumbers"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(h.StepUntil([&] { return GameObject::Find(name) != nullptr; }, 10));
    auto* round = GameObject::Find(name)->GetComponent<FoodNumbersRound>();
    auto* manager = round->manager.get();
    auto* painter = manager->_coloringManager.get();
    // Regions can only be asked for once the painter has loaded, so the position checks and the
    // first tap wait for it.
    ASSERT_TRUE(h.StepUntil([&] { return painter->Loaded(); }, 30));
    h.Step();
    EXPECT_FALSE(h.LogContains("counts as coloured"));
    // A number's areas take consecutive regions from its Address: with Address 5 and three areas,
    // the positions must fall in regions 5, 6 and 7, in list order.
    for (const auto& d : manager->_colorData)
      for (size_t j = 0; j < d.ColorAreas.size(); ++j)
        EXPECT_EQ(painter->RegionAt(d.ColorAreas[j]->transform()->position()), d.Address + static_cast<int>(j))
            << "number " << d.Number << ", area " << j;
    int ended = 0, wrong = 0;
    round->GetComponent<game::MavoBase::Core::Scripts::MiniGame>()->onGameComplete.AddListener(round, [&] { ++ended; });
    manager->OnIncorrectColor.AddListener(round, [&] { ++wrong; });
    // The cap of 20 keeps a picture that never completes from looping for ever; AllColored below
    // then tells whether the taps were enough.
    for (int tap = 0; tap < 20 && !manager->_gameCompleteInvoked; ++tap) {
      auto gesture = round->HintGesture();
      ASSERT_TRUE(gesture) << "tap " << tap;
      finger.TapAt(gesture->from);
      // The next hint is read only after the fill has finished, so that it reflects the area just
      // coloured.
      ASSERT_TRUE(h.StepUntil([&] { return !painter->Filling(); }, 5));
    }
    EXPECT_TRUE(manager->AllColored());
    EXPECT_EQ(wrong, 0) << "the hand only shows right taps";
    // The manager's own flag ends the loop, while the mini game's event may follow later, so it
    // gets up to 4 s.
    ASSERT_TRUE(h.StepUntil([&] { return ended == 1; }, 4));
  }
}
