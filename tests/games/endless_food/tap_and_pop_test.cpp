// Tap and pop: the splines in turn, one picture step per tap within the follower's own set, the
// pop at the tap limit, and a follower without its fade copy.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "games/endless_food/TapAndPop.h"
#include "engine/kits/splines/splines.h"
#include "tests/games/endless_food/endless_fixture.h"

using namespace engine;
using game::DarazerIzod::EndlessMiniGames::TapAndPop::Scripts::TapAndPopGameHandler;
using game::DarazerIzod::EndlessMiniGames::TapAndPop::Scripts::TapAndPopGamePathFollower;

namespace {

// SetUp leaves the tutorial behind, so the tests begin in the running game. Two of them take the
// first follower without waiting, which relies on it being there one step after the start.
class TapAndPop : public EndlessScene {
 protected:
  void SetUp() override {
    Load("TapAndPop");
    handler = Find<TapAndPopGameHandler>();
    ASSERT_NE(handler, nullptr);
    ASSERT_TRUE(handler->IsTutorialOn());
    handler->StopTutorialAndStartGame();
    h.Step();
  }
  std::vector<TapAndPopGamePathFollower*> Followers() { return handler->GetComponentsInChildren<TapAndPopGamePathFollower>(); }
  // The newest follower is taken to be the last one among the handler's children, so this depends
  // on new ones being added at the end. Null when none is on screen.
  TapAndPopGamePathFollower* Newest() {
    auto all = Followers();
    return all.empty() ? nullptr : all.back();
  }
  SpriteRenderer* Picture(TapAndPopGamePathFollower* f) { return f->_spriteRenderer.get(); }
  TapAndPopGameHandler* handler = nullptr;
};

TEST_F(TapAndPop, FollowersTakeTheSplinesInTurnAndStartOnTheFirstPictureOfASet) {
  std::vector<splines::Spline*> used;
  for (int spawn = 0; spawn < 5; ++spawn) {
    // Waits for the exact spawn count, so each follower is looked at as it appears, still untapped
    // and on its first picture.
    ASSERT_TRUE(h.StepUntil([&] { return handler->Spawned() == spawn + 1; }, 6));
    TapAndPopGamePathFollower* f = Newest();
    ASSERT_NE(f, nullptr);
    used.push_back(f->GetComponent<splines::SplineController>()->spline());
    bool first = false;
    for (const auto& set : handler->spriteSets) first = first || set.sprites.front() == Picture(f)->sprite();
    EXPECT_TRUE(first) << "spawn " << spawn;
  }
  const auto& c = handler->curves;
  // Three curves serve five spawns: the fourth and fifth go back to the first and second curve.
  EXPECT_EQ(used, (std::vector<splines::Spline*>{c[0].get(), c[1].get(), c[2].get(), c[0].get(), c[1].get()}));
}

TEST_F(TapAndPop, EachTapStepsThePictureWithinItsSetUntilTheLimitPopsIt) {
  TapAndPopGamePathFollower* f = Newest();
  ASSERT_NE(f, nullptr);
  SpriteRenderer* picture = Picture(f);
  const auto& sets = handler->spriteSets;
  // A set is recognised by its first picture, so it has to be looked up before any tap changes
  // what the follower shows.
  const auto set = std::find_if(sets.begin(), sets.end(), [&](const auto& s) { return s.sprites.front() == picture->sprite(); });
  ASSERT_NE(set, sets.end());
  ASSERT_EQ(set->sprites.size(), 2u);
  // With two pictures and a limit of three, tap one moves to the second picture, tap two finds no
  // further one but still raises the event, and tap three pops.
  ASSERT_EQ(f->_maxTaps, 3) << "the set is shorter than the taps";
  int raised = 0;
  handler->onTapOnTheFollower.AddListener(handler, [&] { ++raised; });
  // The reference turns false once the object is destroyed. The plain pointer f cannot tell, and
  // must not be used after that step.
  Ref<GameObject> alive = f->gameObject();
  f->OnTap(picture);
  EXPECT_EQ(picture->sprite(), set->sprites[1]);
  EXPECT_EQ(f->_fadeSpriteRenderer->sprite(), set->sprites[0]) << "the old picture fades out over the new";
  f->OnTap(picture);
  EXPECT_EQ(picture->sprite(), set->sprites[1]) << "the last picture stays";
  EXPECT_EQ(raised, 2);
  f->OnTap(picture);
  EXPECT_EQ(raised, 2) << "the popping tap changes nothing";
  // One more tap between the popping one and the next step, while f can still be called; the
  // follower must be gone after the step all the same.
  f->OnTap(picture);
  h.Step();
  EXPECT_FALSE(alive) << "popped";
}

TEST_F(TapAndPop, ALimitOfOnePopsAtTheFirstTapAndAMissingFadeCopyIsLoggedEachTap) {
  TapAndPopGamePathFollower* f = Newest();
  ASSERT_NE(f, nullptr);
  // Set on this follower alone, so the very first tap is the one that reaches the limit and the
  // picture never steps.
  f->_maxTaps = 1;
  const auto before = Picture(f)->sprite();
  Ref<GameObject> alive = f->gameObject();
  f->OnTap(Picture(f));
  EXPECT_EQ(Picture(f)->sprite(), before);
  h.Step();
  EXPECT_FALSE(alive);

  // The popped follower is gone, so the second half waits for the handler to spawn another.
  ASSERT_TRUE(h.StepUntil([&] { return Newest() != nullptr; }, 6));
  TapAndPopGamePathFollower* g = Newest();
  g->_fadeSpriteRenderer = nullptr;
  const auto first = Picture(g)->sprite();
  g->OnTap(Picture(g));
  g->OnTap(Picture(g));
  EXPECT_EQ(Picture(g)->sprite(), first) << "without its fade copy the picture does not change";
  // One line for each of the two taps: the message is not held back after the first time.
  EXPECT_EQ(h.LogCount("Error: fadeSprite renderer is missing"), 2);
}

}  // namespace
