// "Fruit Slice": a swipe into thrown fruit cuts it and fills a star, a swipe through the air is a
// miss, and the full row of stars ends the round with nothing left to cut.
#include <gtest/gtest.h>

#include "games/fruit_chop/FruitChopGame.h"
#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "scenes/scenes.h"
#include "engine/testing/harness.h"
#include "engine/testing/main_camera.h"

using namespace engine;
using game::FruitChop::FruitChopRound;
using game::MavoBase::GameTemplates::FruitSlash::FSFruit;

namespace {

// Sends swipes through the static InputFeed at fruit found in the "FruitChop" scene and reads the
// results from the round's counters and star row. World positions pass through the camera to
// become screen points, so SetUp has to obtain the camera before a swipe is made. The second test
// skips input and slices fruit directly, since it is about what a full star row does.
class FruitChop : public ::testing::Test {
 protected:
  void SetUp() override {
    scenes::RegisterAll();
    Screen::SetResolution(1280, 720);
    ASSERT_TRUE(h.LoadScene("FruitChop"));
    camera = engine::test::MainCamera();
    h.Step();
  }
  // InputFeed is static and outlives the harness, so a finger still down in one test would carry
  // over into the next.
  void TearDown() override { InputFeed::Reset(); }
  FruitChopRound* Round(const char* name) {
    FruitChopRound* round = nullptr;
    const bool on = h.StepUntilReal([&] {
      for (auto* r : FindObjectsOfType<FruitChopRound>())
        if (r->gameObject()->name() == name) round = r;
      return round != nullptr;
    });
    return on ? round : nullptr;
  }
  // The first whole fruit up in view, within 10 s.
  FSFruit* NextFruit() {
    for (int i = 0; i < 600; ++i) {
      // Sliced fruit is skipped, so repeated calls move on to uncut fruit. The height limit leaves
      // out fruit at or below -2.5.
      for (FSFruit* f : FindObjectsOfType<FSFruit>())
        if (!f->sliced() && f->transform()->position().y > -2.5f) return f;
      h.Step();
    }
    return nullptr;
  }
  // Sharing its name with the engine's Screen is harmless to SetUp: a name before :: is looked up
  // among types and namespaces, so Screen::SetResolution does not find this method.
  Vector2 Screen(Vector3 world) const {
    const Vector3 p = camera->WorldToScreenPoint(world);
    return {p.x, p.y};
  }
  test::Harness h;
  Camera* camera = nullptr;
};

TEST_F(FruitChop, ASwipeThroughTheAirIsAMissAndOneIntoAFruitCutsIt) {
  FruitChopRound* round = Round("Orchard");
  ASSERT_NE(round, nullptr);
  InputFeed::PointerDown(Screen({-6, 3, 0}));
  h.Step(2);
  InputFeed::PointerMove(Screen({-4, 3.5f, 0}));
  h.Step(2);
  InputFeed::PointerUp(Screen({-4, 3.5f, 0}));
  h.Step(2);
  EXPECT_EQ(round->Misses(), 1);
  EXPECT_EQ(round->Cut(), 0);

  FSFruit* fruit = NextFruit();
  ASSERT_NE(fruit, nullptr);
  // The Ref turns false once the fruit is destroyed, which ends the chase below before the
  // position of a dead object is read.
  Ref<FSFruit> target = fruit;
  // The stroke starts 2.5 units to the left, so that the finger enters the fruit while moving.
  InputFeed::PointerDown(Screen(fruit->transform()->position() + Vector3{-2.5f, 0, 0}));
  h.Step(2);
  for (int i = 0; i < 60 && target; ++i) {
    InputFeed::PointerMove(Screen(target->transform()->position()));
    h.Step();
  }
  EXPECT_FALSE(target);
  InputFeed::PointerUp(Screen({0, 0, 0}));
  h.Step(2);
  EXPECT_EQ(round->Cut(), 1);
  EXPECT_EQ(round->starRow->filled(), 1);
  EXPECT_EQ(round->Misses(), 1) << "a swipe that cut is no miss";
}

TEST_F(FruitChop, AFullRowOfStarsEndsTheRoundAndWhatStillFliesCannotBeCut) {
  FruitChopRound* round = Round("Orchard");
  ASSERT_NE(round, nullptr);
  // The count comes from the row itself, so the test holds for a row of another length.
  const int stars = static_cast<int>(round->starRow->stars.size());
  for (int i = 0; i < stars; ++i) {
    FSFruit* f = NextFruit();
    ASSERT_NE(f, nullptr);
    f->Slice(f->transform()->position() + Vector3{1, 0, 0});
    h.Step();
  }
  EXPECT_TRUE(round->Finished());
  EXPECT_EQ(round->Cut(), stars);
  EXPECT_FALSE(round->FruitInTheAir()) << "no hint once the round is over";
  h.Advance(2.5);
  // The loop body is itself the failure: it passes when no fruit is found 2.5 s after the end.
  for (FSFruit* f : FindObjectsOfType<FSFruit>()) ADD_FAILURE() << "a fruit still flies at " << f->transform()->position().y;
  EXPECT_TRUE(Round("Summer")) << "the next round comes";
}

}  // namespace
