// "Scratch and See": strokes along the idle hand's way uncover each card, the bar follows and
// the round ends.
#include <gtest/gtest.h>

#include "games/food_scratch/FoodScratchRound.h"
#include "minigame/MiniGame.h"
#include "templates/scratch_card/ScratchCardManager.h"
#include "engine/input/test_pointer.h"
#include "engine/render/screen.h"
#include "engine/testing/harness.h"
#include "engine/testing/main_camera.h"
#include "scenes/scenes.h"

using namespace engine;
using game::FoodScratch::FoodScratchRound;

TEST(FoodScratch, TheHintsStrokesUncoverEveryCardAndTheBarFollows) {
  test::Harness h;
  scenes::RegisterAll();
  Screen::SetResolution(1280, 720);
  ASSERT_TRUE(h.LoadScene("FoodScratch"));
  test::MainCamera();
  test::Pointer finger(h);
  for (const char* name : {"IceCreamCard", "PizzaCard"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(h.StepUntil([&] { return GameObject::Find(name) != nullptr; }, 10));
    auto* round = GameObject::Find(name)->GetComponent<FoodScratchRound>();
    auto* card = round->card.get();
    h.Advance(0.5);
    // Two hands could point here: the card's own one is up at first, and the round's hint stays
    // empty as long as it is.
    EXPECT_TRUE(card->_handTransform->activeSelf());
    EXPECT_FALSE(round->HintGesture()) << "the card's own hand shows the way first";
    int ended = 0;
    round->GetComponent<game::MavoBase::Core::Scripts::MiniGame>()->onGameComplete.AddListener(round, [&] { ++ended; });
    Transform* fill = card->_progressBarAnim->transform()->Find("Fill");
    // Starting below 0 lets the first stroke pass with any progress from 0 up; from then on each
    // stroke must uncover more than the one before.
    float last = -1;
    // At most 80 strokes, so a card that stays covered fails the check below instead of looping
    // for ever.
    for (int stroke = 0; stroke < 80 && !card->Uncovered(); ++stroke) {
      auto gesture = round->HintGesture();
      if (stroke > 0) ASSERT_TRUE(gesture);
      // Only the first stroke may lack a hint. It then starts at the card's own hand and runs one
      // unit right, from (2, 1) to (3, 1) for example, which hides that hand and lets the hints
      // take over.
      const Vector3 from = gesture ? gesture->from : card->_handTransform->transform()->position();
      const Vector3 to = gesture ? gesture->to : from + Vector3{1, 0, 0};
      finger.DragWorld(from, to, 3);
      h.Step();
      EXPECT_FALSE(card->_handTransform->activeSelf());
      // The bar's x scale is the progress itself: at 0.5 it must lie between 0.48 and 0.52.
      EXPECT_NEAR(fill->localScale().x, card->Progress(), 0.02f);
      EXPECT_GT(card->Progress(), last);
      last = card->Progress();
    }
    EXPECT_TRUE(card->Uncovered());
    ASSERT_TRUE(h.StepUntil([&] { return ended == 1; }, 4));
  }
}
