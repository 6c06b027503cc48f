// "Veggie Patch": misses on empty holes, a vegetable picked through its picture or its hole,
// pictures hidden at rest, the end of a round, and the idle hand.
#include <gtest/gtest.h>

#include "games/veggie_patch/VeggiePatchGame.h"
#include "minigame/MiniGame.h"
#include "minigame/touch/HandTutorial.h"
#include "engine/render/screen.h"
#include "scenes/scenes.h"
#include "engine/testing/harness.h"
#include "engine/testing/main_camera.h"

using namespace engine;
using game::MavoBase::Core::Scripts::MiniGame;
using game::MavoBase::GameTemplates::WhackAMole::Character;
using game::VeggiePatch::VeggiePatchRound;

namespace {

// The fixture loads the real VeggiePatch scene for each test; Round() waits for the named round
// and WaitForOneUp() for a vegetable that can be picked. A pick reaches the round by two paths,
// the character's own OnTap or OnHoleTapped with the hole it stands in, and a tap on an empty hole
// is a miss instead. Vegetables come up over time, so a test has to wait again before each pick.
// The last pick finishes the round, and the completion event follows after a delay.
class VeggiePatch : public ::testing::Test {
 protected:
  void SetUp() override {
    scenes::RegisterAll();
    Screen::SetResolution(1280, 720);
    ASSERT_TRUE(h.LoadScene("VeggiePatch"));
    engine::test::MainCamera();
    h.Step();
  }
  // The round once the sequence has started it.
  VeggiePatchRound* Round(const char* name) {
    VeggiePatchRound* round = nullptr;
    const bool on = h.StepUntilReal([&] {
      for (auto* r : FindObjectsOfType<VeggiePatchRound>())
        if (r->gameObject()->name() == name) round = r;
      return round != nullptr;
    });
    return on ? round : nullptr;
  }
  // The first character up, within 10 s; its index in the manager.
  int WaitForOneUp(VeggiePatchRound* round) {
    // 600 steps make the 10 s at 60 steps a second.
    for (int i = 0; i < 600; ++i) {
      for (size_t k = 0; k < round->manager->_characters.size(); ++k) {
        Character* c = round->manager->_characters[k].get();
        // A picked vegetable is passed over, so repeated calls give a different one each time.
        if (c->AcceptInput && !c->IsClicked) return static_cast<int>(k);
      }
      h.Step();
    }
    // No index can be -1, so callers check for k >= 0 before they use it.
    return -1;
  }
  test::Harness h;
};

TEST_F(VeggiePatch, EmptyHolesAreMissesAndAVegetableUpIsPickedByItsPictureOrItsHole) {
  VeggiePatchRound* round = Round("Veggies");
  ASSERT_NE(round, nullptr);
  ASSERT_TRUE(round->gameObject()->activeInHierarchy());
  for (const auto& picture : round->pictures) EXPECT_FALSE(picture->gameObject()->activeSelf()) << "hidden at rest";
  // These taps must come before any wait: no vegetable is up yet, so holes 0 and 4 are both empty.
  round->OnHoleTapped(0);
  round->OnHoleTapped(4);
  EXPECT_EQ(round->Misses(), 2);
  EXPECT_EQ(round->Picked(), 0);

  int k = WaitForOneUp(round);
  ASSERT_GE(k, 0);
  EXPECT_TRUE(round->pictures[static_cast<size_t>(k)]->gameObject()->activeSelf()) << "shown once out";
  ASSERT_TRUE(round->PickablePoint().has_value());
  // A tap on the hole it stands in picks it.
  round->OnHoleTapped(round->manager->_characters[static_cast<size_t>(k)]->PositionOccupied);
  // The tap used PositionOccupied because k is the character's place in the manager's list, not
  // the number of its hole.
  EXPECT_EQ(round->Picked(), 1);
  EXPECT_EQ(round->Misses(), 2);

  k = WaitForOneUp(round);
  ASSERT_GE(k, 0);
  round->manager->_characters[static_cast<size_t>(k)]->OnTap();
  EXPECT_EQ(round->Picked(), 2);
  // The picked ones hop out and give their holes back.
  h.Advance(VeggiePatchRound::PickSeconds + 0.1);
  // Only picked characters are checked, as the others may rightly be standing in a hole.
  for (const auto& c : round->manager->_characters)
    if (c->IsClicked) EXPECT_EQ(c->PositionOccupied, -1);
}

TEST_F(VeggiePatch, PickingEveryVegetableEndsTheRound) {
  VeggiePatchRound* round = Round("Veggies");
  ASSERT_NE(round, nullptr);
  auto* miniGame = round->GetComponent<MiniGame>();
  int completions = 0;
  miniGame->onGameComplete.AddListener(round, [&] { ++completions; });
  const size_t count = round->manager->_characters.size();
  // Each vegetable is picked once and does not count again, so the number of characters is also
  // the number of picks that ends the round.
  for (size_t i = 0; i < count; ++i) {
    const int k = WaitForOneUp(round);
    ASSERT_GE(k, 0) << "pick " << i + 1;
    round->manager->_characters[static_cast<size_t>(k)]->OnTap();
    EXPECT_EQ(round->Finished(), i + 1 == count);
  }
  EXPECT_EQ(round->Picked(), static_cast<int>(count));
  round->OnHoleTapped(0);
  EXPECT_EQ(round->Misses(), 0) << "no misses once the round is over";
  // The two advances bracket the delay: 0.1 s before its end nothing has been raised, and 0.1 s
  // after it there has been one call.
  h.Advance(VeggiePatchRound::EndDelaySeconds - 0.1);
  EXPECT_EQ(completions, 0);
  h.Advance(0.2);
  EXPECT_EQ(completions, 1);
}

TEST_F(VeggiePatch, AChildWhoWaitsIsShownAVegetableThatIsUp) {
  auto* tutorial = FindObjectOfType<game::Common::Scripts::HandTutorial>();
  ASSERT_NE(tutorial, nullptr);
  GameObject* hand = tutorial->_hand.get();
  VeggiePatchRound* round = Round("Veggies");
  ASSERT_NE(round, nullptr);
  ASSERT_TRUE(h.StepUntil([&] { return hand->activeSelf(); }, 12.0));
  // Read without another step in between, so the vegetable that is up is still the one the hand
  // was shown for.
  const std::optional<Vector3> up = round->PickablePoint();
  ASSERT_TRUE(up.has_value());
  EXPECT_NEAR(hand->transform()->position().x, up->x, 0.1f);
}

}  // namespace
