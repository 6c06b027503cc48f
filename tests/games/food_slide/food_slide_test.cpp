// "Slide Puzzle": the rounds deal starts a child can solve, and the idle hand's drags solve them.
#include <gtest/gtest.h>

#include "games/food_slide/FoodSlideRound.h"
#include "minigame/MiniGame.h"
#include "templates/slide_puzzle/SlidePuzzleManager.h"
#include "engine/input/event_system.h"
#include "engine/input/physics2d_raycaster.h"
#include "engine/input/test_pointer.h"
#include "engine/render/screen.h"
#include "engine/testing/harness.h"
#include "engine/testing/main_camera.h"
#include "scenes/scenes.h"

using namespace engine;
using game::FoodSlide::FoodSlideRound;
using game::MavoBase::Core::GameTemplates::SlidePuzzle::SlidePuzzleManager;

TEST(FoodSlide, EveryRoundStartsUnsolvedAndTheHintsDragsFinishIt) {
  test::Harness h;
  scenes::RegisterAll();
  Screen::SetResolution(1280, 720);
  ASSERT_TRUE(h.LoadScene("FoodSlide"));
  // The game scene's camera and event system, which the sequence scene is loaded beside.
  test::MainCamera()->gameObject()->AddComponent<Physics2DRaycaster>();
  GameObject::Create("EventSystem")->AddComponent<EventSystem>();
  auto managers = FindObjectsOfType<SlidePuzzleManager>(true);
  ASSERT_EQ(managers.size(), 3u);
  for (auto* m : managers) EXPECT_TRUE(SlidePuzzleManager::IsSolvableStart(m->CurrentOrder())) << m->gameObject()->name();

  test::Pointer finger(h);
  for (const char* name : {"PizzaSlide", "CakeSlide"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(h.StepUntil([&] { return GameObject::Find(name) != nullptr; }, 10));
    auto* round = GameObject::Find(name)->GetComponent<FoodSlideRound>();
    auto* manager = round->manager.get();
    h.Advance(0.5);
    int ended = 0;
    round->GetComponent<game::MavoBase::Core::Scripts::MiniGame>()->onGameComplete.AddListener(round, [&] { ++ended; });
    // A move puts at least the leftmost wrong strip right: two moves at most.
    for (int move = 0; move < 2 && !manager->Solved(); ++move) {
      auto gesture = round->HintGesture();
      ASSERT_TRUE(gesture);
      finger.DragWorld(gesture->from, gesture->to, 12);
      EXPECT_FALSE(round->HintGesture()) << "nothing to show while the strips slide";
      h.Advance(0.6);
    }
    EXPECT_TRUE(manager->Solved());
    EXPECT_FALSE(round->HintGesture());
    ASSERT_TRUE(h.StepUntil([&] { return ended == 1; }, 3));
  }
}
