// Size sorting: foods in pool order with the sides swapping, the big role never the same
// character twice running, the tag rule refusing the wrong size, and the round turning over
// once both have eaten.
#include <gtest/gtest.h>

#include <vector>

#include "games/endless_food/SizeSortingGameManager.h"
#include "minigame/touch/Draggable.h"
#include "tests/games/endless_food/endless_fixture.h"

using namespace engine;
using game::DarazerIzod::EndlessMiniGames::SizeSorting::Scripts::SizeSortingCharacter;
using game::DarazerIzod::EndlessMiniGames::SizeSorting::Scripts::SizeSortingGameManager;
using game::MavoBase::GameUtils::Scripts::Draggable;

namespace {

// In these tests the left character always has the big role and the right one the small role. The
// foods are what swap places.
class SizeSorting : public EndlessScene {
 protected:
  void SetUp() override {
    Load("SizeSorting");
    m = Find<SizeSortingGameManager>();
    ASSERT_NE(m, nullptr);
    h.Advance(1);
  }
  // Drops the portion on the character as a release over it does.
  bool Feed(GameObject* food, SizeSortingCharacter* character) {
    // Calls the container's drop handler directly, so where the food lies does not matter. The
    // result is the container's answer: true when it took the portion, false when it refused.
    return character->FeedContainer()->OnHandlingObject(food->GetComponent<Draggable>());
  }
  // Feeds both and waits for the next round's characters to be in.
  void PlayRound() {
    // The round number is read before feeding, as the second portion sets off the change to the
    // next round. The helper returns void because the ASSERT macros need that.
    const int round = m->Rounds();
    ASSERT_TRUE(Feed(m->BigFood(), m->LeftCharacter()));
    ASSERT_TRUE(Feed(m->SmallFood(), m->RightCharacter()));
    ASSERT_TRUE(h.StepUntil([&] { return m->Rounds() == round + 1; }, 10));
    h.Advance(1);
  }
  SizeSortingGameManager* m = nullptr;
};

// Seven rounds are one more than the six foods, so the last one shows the index going from 5 back
// to 0. The big portion is on place 0 in rounds 0, 2, 4 and 6.
TEST_F(SizeSorting, FoodsComeInTurnAndTheTwoSizesSwapSidesEveryRound) {
  std::vector<int> foods;
  std::vector<bool> bigOnPlaceZero;
  for (int round = 0; round < 7; ++round) {
    // All of this is read before PlayRound, which replaces both portions with those of the next
    // food.
    foods.push_back(m->FoodIndex());
    bigOnPlaceZero.push_back(m->BigFood()->transform()->parent()->GetSiblingIndex() == 0);
    EXPECT_EQ(m->BigFood()->GetComponent<Draggable>()->tagToCompare, "big");
    EXPECT_EQ(m->SmallFood()->GetComponent<Draggable>()->tagToCompare, "small");
    EXPECT_GT(m->BigFood()->transform()->localScale().x, m->SmallFood()->transform()->localScale().x);
    PlayRound();
  }
  EXPECT_EQ(foods, (std::vector<int>{0, 1, 2, 3, 4, 5, 0}));
  EXPECT_EQ(bigOnPlaceZero, (std::vector<bool>{true, false, true, false, true, false, true}));
}

TEST_F(SizeSorting, TheBigCharacterIsNeverTheSameTwiceRunningNorPoolEntryZeroFirst) {
  // Holds for the first round only; later rounds are just compared with the one before.
  EXPECT_NE(m->LeftIndex(), 0);
  int previous = m->LeftIndex();
  for (int round = 0; round < 8; ++round) {
    EXPECT_NE(m->LeftIndex(), m->RightIndex()) << "round " << round;
    EXPECT_EQ(m->LeftCharacter()->FeedContainer()->tagToCompare, "big");
    EXPECT_EQ(m->RightCharacter()->FeedContainer()->tagToCompare, "small");
    PlayRound();
    // PlayRound has already moved on, so this compares the new big character with the one of the
    // round just played, hence round + 1 in the message.
    EXPECT_NE(m->LeftIndex(), previous) << "round " << round + 1;
    previous = m->LeftIndex();
  }
}

TEST_F(SizeSorting, AWrongSizeIsRefusedAndAFedCharacterTakesNoMore) {
  // A big portion carries the tag "big" and the right container "small", so the drop is refused,
  // and a refusal must leave the eaten count at 0.
  EXPECT_FALSE(Feed(m->BigFood(), m->RightCharacter()));
  EXPECT_FALSE(Feed(m->SmallFood(), m->LeftCharacter()));
  EXPECT_EQ(m->FoodEaten(), 0);
  ASSERT_TRUE(Feed(m->BigFood(), m->LeftCharacter()));
  EXPECT_EQ(m->FoodEaten(), 1);
  EXPECT_FALSE(m->BigFood()->GetComponent<Draggable>()->isDraggable) << "an eaten portion stays eaten";
  EXPECT_FALSE(Feed(m->SmallFood(), m->LeftCharacter()));
  EXPECT_EQ(m->FoodEaten(), 1);
}

TEST_F(SizeSorting, BothFedTheyStayAWhileThenLeaveAndTheNextRoundComes) {
  SizeSortingCharacter* left = m->LeftCharacter();
  SizeSortingCharacter* right = m->RightCharacter();
  int exits = 0, enters = 0;
  // Added after the first pair has come in, so the counters see only this round's exit and the
  // entrance that follows.
  m->OnCharacterExit.AddListener(m, [&] { ++exits; });
  m->OnCharacterEnter.AddListener(m, [&] { ++enters; });
  // The small portion goes first here, the other way round from PlayRound: either order completes
  // the round.
  ASSERT_TRUE(Feed(m->SmallFood(), right));
  ASSERT_TRUE(Feed(m->BigFood(), left));
  EXPECT_EQ(m->FoodEaten(), 0) << "the count starts again for the next round";
  // Stops 0.2 seconds short of the exit delay, when nobody may have left. The 0.8 seconds below
  // end 0.6 past it, enough for the exit and the next entrance to be raised.
  h.Advance(m->_characterExitDelay - 0.2);
  EXPECT_EQ(exits, 0);
  EXPECT_TRUE(left->gameObject()->activeSelf());
  h.Advance(0.8);
  EXPECT_EQ(exits, 1);
  EXPECT_EQ(m->Rounds(), 2);
  EXPECT_EQ(enters, 2);
}

}  // namespace
