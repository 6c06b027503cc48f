// "Pop the Food": the starter bubble, the foods' pace, stars filling with bursts, the end of a
// round and of the game.
#include <gtest/gtest.h>

#include "games/food_pop/FoodPopGame.h"
#include "minigame/touch/HandTutorial.h"
#include "minigame/MiniGame.h"
#include "engine/kits/splines/splines.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "scenes/scenes.h"
#include "engine/testing/harness.h"
#include "engine/testing/main_camera.h"

using namespace engine;
using game::FoodPop::FoodPopFollower;
using game::FoodPop::FoodPopGameHandler;
using game::MavoBase::Core::Scripts::MiniGame;

namespace {

class FoodPop : public ::testing::Test {
 protected:
  void SetUp() override {
    scenes::RegisterAll();
    Screen::SetResolution(1280, 720);
    ASSERT_TRUE(h.LoadScene("FoodPop"));
    // The game scene's camera, which the sequence scene is loaded beside.
    engine::test::MainCamera();
    h.Advance(0.5);
  }
  // Gives null when no such round is found at this moment; it does not wait, so callers check the
  // result or poll it.
  FoodPopGameHandler* Round(const char* name) {
    for (auto* r : FindObjectsOfType<FoodPopGameHandler>())
      if (r->gameObject()->name() == name) return r;
    return nullptr;
  }
  // Taps the first food about until it bursts; false when none came within 10 s.
  bool PopOne(FoodPopGameHandler* round) {
    // One step per pass while no food is about, so 600 passes make the 10 s at 1/60 s each.
    for (int i = 0; i < 600; ++i) {
      auto foods = round->GetComponentsInChildren<FoodPopFollower>();
      if (!foods.empty()) {
        FoodPopFollower* f = foods.front();
        auto* picture = f->GetComponentInChildren<SpriteRenderer>();
        // The Ref turns false once the food is destroyed, which is how a burst is recognised; the
        // raw pointer f would dangle and must not be used after that.
        Ref<GameObject> alive = f->gameObject();
        for (int tap = 0; tap < 4 && alive; ++tap) {
          // OnTap is called directly, without a pointer, so this fixture needs no raycaster or
          // event system.
          f->OnTap(picture);
          h.Step();
        }
        // A food still there after four taps counts as a failure, and no other food is tried.
        return !alive;
      }
      h.Step();
    }
    return false;
  }
  test::Harness h;
};

// The 3 s of waiting show that time alone brings no food; the starter's tap brings exactly one,
// and at once, since no step is run before the count.
TEST_F(FoodPop, TheStarterOpensTheRoundAndFoodsDriftAtAToddlersPace) {
  FoodPopGameHandler* round = Round("FruitPop");
  ASSERT_NE(round, nullptr);
  ASSERT_TRUE(round->starter);
  EXPECT_TRUE(round->starter->activeInHierarchy()) << "shown when the round starts";
  h.Advance(3);
  EXPECT_TRUE(round->GetComponentsInChildren<FoodPopFollower>().empty()) << "nothing before the starter is tapped";
  round->OnStarterTapped();
  EXPECT_FALSE(round->starter->activeSelf());
  EXPECT_FALSE(round->IsTutorialOn());
  auto foods = round->GetComponentsInChildren<FoodPopFollower>();
  ASSERT_EQ(foods.size(), 1u);
  float speed = foods[0]->GetComponent<splines::SplineController>()->speed;
  // The pace scales the whole range: at a pace of 0.5, for example, the speed would have to lie
  // between 3 and 5.
  EXPECT_GE(speed, 6 * FoodPopFollower::ToddlerPace);
  EXPECT_LE(speed, 10 * FoodPopFollower::ToddlerPace);
}

TEST_F(FoodPop, EachBurstFillsAStarAndTheLastEndsTheRoundOnceAfterAPause) {
  FoodPopGameHandler* round = Round("FruitPop");
  ASSERT_NE(round, nullptr);
  auto* miniGame = round->GetComponent<MiniGame>();
  int completions = 0;
  miniGame->onGameComplete.AddListener(round, [&] { ++completions; });
  round->OnStarterTapped();
  const size_t stars = round->starRow->stars.size();
  // The loop below bursts one food per star, so this count also fixes the length of the round.
  ASSERT_EQ(stars, 4u);
  for (size_t i = 0; i < stars; ++i) {
    ASSERT_TRUE(PopOne(round)) << "burst " << i + 1;
    EXPECT_EQ(round->Bursts(), static_cast<int>(i + 1));
    EXPECT_EQ(round->starRow->stars[i]->sprite(), round->starRow->filledStar);
    EXPECT_EQ(round->starRow->stars[i]->color(), Color::white());
    // The next star must still be unfilled, which catches a burst that fills two. The last star
    // has no neighbour, hence the bound: with 4 stars, i = 3 would read index 4.
    if (i + 1 < stars) EXPECT_NE(round->starRow->stars[i + 1]->color(), Color::white());
  }
  EXPECT_TRUE(round->Finished());
  // The two waits enclose the end: nothing at 0.1 s before the delay is over, one completion about
  // 0.1 s after it. The further 3 s show that it is not repeated.
  h.Advance(FoodPopGameHandler::EndDelaySeconds - 0.1);
  EXPECT_EQ(completions, 0);
  h.Advance(0.2);
  EXPECT_EQ(completions, 1);
  h.Advance(3);
  EXPECT_EQ(completions, 1);
}

TEST_F(FoodPop, ThreeRoundsPlayThroughToTheEndOfTheSequence) {
  for (const char* name : {"FruitPop", "SweetPop", "LunchPop"}) {
    FoodPopGameHandler* round = nullptr;
    // The lookup is repeated on each check and tested for null before the starter is read. A round
    // that is found but whose starter is not yet active is not tapped.
    ASSERT_TRUE(h.StepUntilReal([&] { return (round = Round(name)) && round->starter && round->starter->activeInHierarchy(); }))
        << name;
    round->OnStarterTapped();
    for (size_t i = 0; i < round->starRow->stars.size(); ++i) ASSERT_TRUE(PopOne(round)) << name << " burst " << i + 1;
  }
  // The sequence reports its end only through the log here, so the message text is what this test
  // depends on.
  EXPECT_TRUE(h.StepUntilReal([&] { return h.LogContains("Sequence Over"); }, 60));
}

}  // namespace

namespace {
// Looked up afresh on each call, and null without a tutorial or a hand; the test below checks that
// once before it relies on the result.
GameObject* Hand() {
  auto* tutorial = FindObjectOfType<game::Common::Scripts::HandTutorial>();
  return tutorial ? tutorial->_hand.get() : nullptr;
}
}  // namespace

// A child who does nothing is shown the bubble to tap, then a food once they drift.
TEST_F(FoodPop, AChildWhoWaitsIsShownTheBubbleThenAFood) {
  FoodPopGameHandler* round = Round("FruitPop");
  ASSERT_NE(round, nullptr);
  ASSERT_NE(Hand(), nullptr);
  // SetUp has already run 0.5 s, so the hand must stay hidden until 2.5 s after loading and appear
  // by 5.5 s.
  h.Advance(2);
  EXPECT_FALSE(Hand()->activeSelf());
  ASSERT_TRUE(h.StepUntil([] { return Hand()->activeSelf(); }, 3.0));
  const Vector3 bubble = round->starter->transform()->position(), at = Hand()->transform()->position();
  EXPECT_NEAR(at.x, bubble.x, 0.05f);
  EXPECT_NEAR(at.y, bubble.y, 0.05f);
  round->OnStarterTapped();
  h.Advance(6);
  // Where the hand points is not compared this time, because the foods drift; it is enough that it
  // shows while a food is about.
  ASSERT_TRUE(h.StepUntil([] { return Hand()->activeSelf(); }, 2.0)) << "a food is shown next";
  auto foods = round->GetComponentsInChildren<FoodPopFollower>();
  ASSERT_FALSE(foods.empty());
}
