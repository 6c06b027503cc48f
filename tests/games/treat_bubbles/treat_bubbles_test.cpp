// "Treat Bubbles": bubbles drift inside the kitchen and keep moving, a tap beside them is a
// miss, popping every bubble ends the round, and the idle hand.
#include <gtest/gtest.h>

#include "games/treat_bubbles/TreatBubblesRound.h"
#include "minigame/MiniGame.h"
#include "minigame/touch/HandTutorial.h"
#include "templates/pop_moving_objects/PopMovingObject.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/render/screen.h"
#include "scenes/scenes.h"
#include "engine/testing/harness.h"
#include "engine/testing/main_camera.h"

using namespace engine;
using game::MavoBase::GameTemplates::Pop_Moving_Objects::Scripts::PopMovingObject;
using game::TreatBubbles::TreatBubblesRound;

namespace {

// The fixture loads the real TreatBubbles scene for each test, and Round() then steps it until the
// wanted round is active and has its bubbles. From there the tests act on the round directly:
// OnTap on a bubble stands for a pop and OnMiss for a tap beside one, with no screen touch
// involved. The round counts both, turns finished at the last pop and, after a delay, raises the
// mini game's completion event once.
class TreatBubbles : public ::testing::Test {
 protected:
  void SetUp() override {
    scenes::RegisterAll();
    Screen::SetResolution(1280, 720);
    ASSERT_TRUE(h.LoadScene("TreatBubbles"));
    engine::test::MainCamera();
    h.Step();
  }
  // Gives null when the wait runs out, so callers must assert before using it. A round counts as
  // ready only once it is active and its handler holds at least one bubble, since the tests index
  // that list.
  TreatBubblesRound* Round(const char* name) {
    TreatBubblesRound* round = nullptr;
    const bool on = h.StepUntilReal([&] {
      for (auto* r : FindObjectsOfType<TreatBubblesRound>())
        if (r->gameObject()->name() == name && r->handler->movingObjects.size() > 0 &&
            r->gameObject()->activeInHierarchy())
          round = r;
      return round != nullptr;
    });
    // Its start gives the stars their target.
    h.Step();
    return on ? round : nullptr;
  }
  test::Harness h;
};

TEST_F(TreatBubbles, BubblesKeepDriftingInsideTheKitchen) {
  TreatBubblesRound* round = Round("Sweets");
  ASSERT_NE(round, nullptr);
  const Vector2 speeds = round->handler->minMaxSpeed;
  for (int second = 0; second < 20; ++second) {
    h.Advance(1.0);
    for (const Ref<Transform>& t : round->handler->movingObjects) {
      const Vector3 p = t->position();
      EXPECT_LT(std::abs(p.x), 8.9f) << t->gameObject()->name() << " at " << second << " s";
      EXPECT_LT(p.y, 2.7f);
      EXPECT_GT(p.y, -5.0f);
      // A bubble that sticks to a wall or slows down would fall below the lower speed limit; the
      // 0.05 is slack for rounding.
      EXPECT_GE(glm::length(t->GetComponent<Rigidbody2D>()->velocity()), speeds.x - 0.05f);
    }
  }
}

TEST_F(TreatBubbles, MissesThenEveryPopEndsTheRound) {
  TreatBubblesRound* round = Round("Sweets");
  ASSERT_NE(round, nullptr);
  auto* miniGame = round->GetComponent<game::MavoBase::Core::Scripts::MiniGame>();
  int completions = 0;
  miniGame->onGameComplete.AddListener(round, [&] { ++completions; });
  round->OnMiss({0, 0, 0});
  round->OnMiss({3, 1, 0});
  EXPECT_EQ(round->Misses(), 2);
  // The count is taken once and the bubbles are reached by index, which relies on popped ones
  // keeping their place in the list.
  const size_t count = round->handler->movingObjects.size();
  for (size_t i = 0; i < count; ++i) {
    round->handler->movingObjects[i]->GetComponent<PopMovingObject>()->OnTap();
    // With 5 bubbles this expects false after pops 1 to 4 and true right after the 5th, before any
    // step.
    EXPECT_EQ(round->Finished(), i + 1 == count);
    h.Step();
  }
  EXPECT_EQ(round->Popped(), static_cast<int>(count));
  round->OnMiss({0, 0, 0});
  EXPECT_EQ(round->Misses(), 2) << "no misses once the round is over";
  EXPECT_FALSE(round->BubbleToPop().has_value());
  // Completion comes EndDelaySeconds after the last pop, so the test goes 0.2 s past it and
  // expects one call.
  h.Advance(TreatBubblesRound::EndDelaySeconds + 0.2);
  EXPECT_EQ(completions, 1);
}

TEST_F(TreatBubbles, AChildWhoWaitsIsShownABubble) {
  auto* tutorial = FindObjectOfType<game::Common::Scripts::HandTutorial>();
  ASSERT_NE(tutorial, nullptr);
  GameObject* hand = tutorial->_hand.get();
  TreatBubblesRound* round = Round("Sweets");
  ASSERT_NE(round, nullptr);
  // Nothing is touched here, so only the idle time can bring the hand up.
  ASSERT_TRUE(h.StepUntil([&] { return hand->activeSelf(); }, 12.0));
  ASSERT_TRUE(round->BubbleToPop().has_value());
}

}  // namespace
