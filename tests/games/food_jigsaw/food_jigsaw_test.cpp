// "Food Jigsaw": the pieces come in when each round starts, and drags along the idle hand's way
// finish both jigsaws.
#include <gtest/gtest.h>

#include "games/food_jigsaw/FoodJigsawRound.h"
#include "minigame/MiniGame.h"
#include "engine/input/event_system.h"
#include "engine/input/physics2d_raycaster.h"
#include "engine/input/test_pointer.h"
#include "engine/render/screen.h"
#include "engine/testing/harness.h"
#include "engine/testing/main_camera.h"
#include "scenes/scenes.h"

using namespace engine;
using game::FoodJigsaw::PartsRound;
using game::FoodJigsaw::RandomRound;
using game::MavoBase::Core::Scripts::MiniGame;

namespace {

// Drags where the hand shows until the round ends; false when the hand showed nothing first.
template <class Round>
bool PlayByHints(test::Harness& h, test::Pointer& finger, Round* round, int pieces) {
  int ended = 0;
  // The round's type depends on the template parameter, so the call needs the template keyword;
  // without it the angle bracket would be read as less-than.
  round->template GetComponent<MiniGame>()->onGameComplete.AddListener(round, [&] { ++ended; });
  // There is no spare drag: with 4 pieces the hand's way is followed four times, and the round
  // must then end without a fifth.
  for (int move = 0; move < pieces; ++move) {
    // A hint can be absent for a while, and reading an empty optional is undefined, so the wait
    // has to come first.
    if (!h.StepUntil([&] { return round->HintGesture().has_value(); }, 5)) return false;
    auto gesture = *round->HintGesture();
    finger.DragWorld(gesture.from, gesture.to, 12);
    h.Advance(0.5);
  }
  return h.StepUntil([&] { return ended == 1; }, 5);
}

}  // namespace

TEST(FoodJigsaw, BothJigsawsComeInAndTheHintsDragsFinishThem) {
  test::Harness h;
  scenes::RegisterAll();
  Screen::SetResolution(1280, 720);
  ASSERT_TRUE(h.LoadScene("FoodJigsaw"));
  test::MainCamera()->gameObject()->AddComponent<Physics2DRaycaster>();
  GameObject::Create("EventSystem")->AddComponent<EventSystem>();
  test::Pointer finger(h);

  ASSERT_TRUE(h.StepUntil([&] { return GameObject::Find("PizzaJigsaw") != nullptr; }, 10));
  auto* parts = GameObject::Find("PizzaJigsaw")->GetComponent<PartsRound>();
  // The pieces need this time to reach their resting scale, which is checked next to within 0.001.
  h.Advance(1.6);
  for (auto& piece : parts->manager->_parts) EXPECT_NEAR(piece->transform()->localScale().x, 0.92f, 1e-3) << "came in";
  EXPECT_TRUE(PlayByHints(h, finger, parts, 4));

  ASSERT_TRUE(h.StepUntil([&] { return GameObject::Find("CakeJigsaw") != nullptr; }, 10));
  auto* random = GameObject::Find("CakeJigsaw")->GetComponent<RandomRound>();
  h.Advance(3.0);
  // The count of endings is local to PlayByHints, so this round starts from 0 again and must reach
  // 1 by itself.
  EXPECT_TRUE(PlayByHints(h, finger, random, 6));
  EXPECT_TRUE(random->manager->Complete());
}
