// Tap in time: the draws of a difficulty (inclusive, the green area kept on the bar), the
// swing (its reach, and no jump when a level changes the speed), the hit test (touching counts,
// depth does not), and the levels: started by the sequence, a star per hit, the same speed when
// it is not drawn again, the target that only logs, and taps when no level runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "minigame/StarProgressPanel.h"
#include "templates/tap_in_time/TapInTimeMiniGame.h"
#include "engine/core/random.h"
#include "engine/physics2d/collider2d.h"
#include "engine/testing/harness.h"

using namespace engine;
using game::MavoBase::Core::Scripts::StarProgressPanel;
using game::MavoBase::GameTemplates::Tap_In_Time::Scripts::TapInTimeDifficulty;
using game::MavoBase::GameTemplates::Tap_In_Time::Scripts::TapInTimeMiniGame;
using game::MavoBase::GameTemplates::Tap_In_Time::Scripts::TapInTimePanel;

namespace {

// Each width must keep the green area on a bar running from -0.5 to 0.5, so its centre may stray
// at most (1 - width) / 2 from the middle.
TEST(TapInTimeDraws, TheGreenAreaIsPlacedWhereItFitsOnTheBar) {
  Random::InitState(11);
  struct Case {
    float size, low, high;
  };
  // Width 0.2 leaves (1 - 0.2) / 2 = 0.4 either side. Width 1.6 is wider than the bar and must
  // land dead centre, and -0.3 gives the same range as 0.
  const Case cases[] = {{0.5f, -0.25f, 0.25f}, {0.2f, -0.4f, 0.4f}, {0.8f, -0.1f, 0.1f}, {0.0f, -0.5f, 0.5f},
                        {1.0f, 0.0f, 0.0f},    {1.6f, 0.0f, 0.0f},   {-0.3f, -0.5f, 0.5f}};
  for (const Case& c : cases) {
    // Both start outside the bar on the wrong side, so the first draw replaces them.
    float lo = 10, hi = -10;
    for (int i = 0; i < 4000; ++i) {
      const float p = TapInTimeDifficulty::GetRandomGreenAreaPosition(c.size);
      lo = std::min(lo, p);
      hi = std::max(hi, p);
    }
    EXPECT_GE(lo, c.low - 1e-6f) << c.size;
    EXPECT_LE(hi, c.high + 1e-6f) << c.size;
    // The bounds above would also pass if the draws huddled in the middle; these two checks demand
    // that 4000 draws come within 0.01 of both ends.
    EXPECT_NEAR(lo, c.low, 0.01f) << c.size;
    EXPECT_NEAR(hi, c.high, 0.01f) << c.size;
  }
}

TEST(TapInTimeDraws, SpeedAndWidthComeFromTheirRangesEitherWayRound) {
  Random::InitState(5);
  TapInTimeDifficulty d;
  d.speedRange = {2.0f, 3.0f};
  // Given larger end first on purpose: the draws must still cover 0.1 to 0.4.
  d.greenAreaSizeRange = {0.4f, 0.1f};
  float slo = 10, shi = 0, wlo = 10, whi = 0;
  for (int i = 0; i < 4000; ++i) {
    const float s = d.GetRandomSpeed(), w = d.GetRandomGreenAreaSize();
    slo = std::min(slo, s), shi = std::max(shi, s), wlo = std::min(wlo, w), whi = std::max(whi, w);
  }
  EXPECT_GE(slo, 2.0f);
  EXPECT_LE(shi, 3.0f);
  EXPECT_NEAR(slo, 2.0f, 0.01f);
  EXPECT_NEAR(shi, 3.0f, 0.01f);
  EXPECT_GE(wlo, 0.1f);
  EXPECT_LE(whi, 0.4f);
  EXPECT_NEAR(wlo, 0.1f, 0.01f);
  EXPECT_NEAR(whi, 0.4f, 0.01f);
}

class Bar : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* g = GameObject::Create("Bar");
    // Kept inactive until the arrow and green area are assigned, so the panel is not active with
    // half its references set.
    g->SetActive(false);
    panel = g->AddComponent<TapInTimePanel>();
    auto* arrow = GameObject::Create("Arrow", g->transform());
    arrow->transform()->set_localPosition({0, 0.5f, -1.0f});
    // Half the arrow is 0.0625. That and the edges used below are exact in binary, so a bare touch
    // can be tested without rounding.
    arrow->AddComponent<BoxCollider2D>()->set_size({0.125f, 0.25f});
    auto* green = GameObject::Create("Green", g->transform());
    // A unit collider makes the local x scale equal to the green area's width on the bar.
    green->AddComponent<BoxCollider2D>()->set_size({1.0f, 1.0f});
    panel->arrowTransform = arrow->transform();
    panel->greenAreaTransform = green->transform();
    g->SetActive(true);
  }
  float ArrowX() const { return panel->arrowTransform->localPosition().x; }
  test::Harness h;
  TapInTimePanel* panel = nullptr;
};

TEST_F(Bar, AnArrowJustTouchingTheGreenAreaIsAHitWhateverItsDepth) {
  // Green from 0.125 to 0.375; the arrow is 0.125 wide.
  panel->SetGreenAreaSizeAndPosition(0.25f, 0.25f);
  EXPECT_EQ(panel->greenAreaTransform->localScale().y, 1.0f) << "only the width changes";
  struct Case {
    float x;
    bool hit;
  };
  // The arrow's half width moves the limits out to 0.125 - 0.0625 = 0.0625 and 0.375 + 0.0625 =
  // 0.4375. The values 0.06 and 0.44 miss by only 0.0025.
  const Case cases[] = {{0.0625f, true}, {0.06f, false}, {0.25f, true}, {0.4375f, true}, {0.44f, false}, {-0.2f, false}};
  for (const Case& c : cases) {
    panel->arrowTransform->set_localPosition({c.x, 0.5f, -1.0f});
    // StopMoving also judges the hit, from where the arrow stands now, so the cases need no
    // StartMoving first.
    EXPECT_EQ(panel->StopMoving(), c.hit) << c.x;
  }
  EXPECT_TRUE(h.LogContains("Arrow position: -0.2"));
  EXPECT_TRUE(h.LogContains("Is arrow in green area: True"));
  EXPECT_TRUE(h.LogContains("Is arrow in green area: False"));
}

TEST_F(Bar, TheArrowSwingsWithinReachAndANewSpeedDoesNotMakeItJump) {
  panel->StartMoving(4.0f);
  float lo = 1, hi = -1, last = ArrowX(), biggestStep = 0;
  // Half a swing at speed 4 takes pi / 2 s; three seconds see both ends.
  for (int i = 0; i < 180; ++i) {
    h.Step();
    // Changed in mid-swing and before the position is read, so a swing restarted from the new
    // speed would show up as a large step.
    if (i == 90) panel->StartMoving(9.0f);
    const float x = ArrowX();
    lo = std::min(lo, x), hi = std::max(hi, x);
    biggestStep = std::max(biggestStep, std::abs(x - last));
    last = x;
  }
  EXPECT_GE(lo, -TapInTimePanel::Reach - 1e-5f);
  EXPECT_LE(hi, TapInTimePanel::Reach + 1e-5f);
  // Frames rarely fall exactly on the turning point, so the ends need only be passed to within
  // 0.45.
  EXPECT_LT(lo, -0.45f);
  EXPECT_GT(hi, 0.45f);
  // At speed 9 a frame moves the arrow 0.49 * 4.5 * dt at most; the frame of the change may
  // take two such steps, never a leap across the bar.
  EXPECT_LT(biggestStep, 2 * 0.49f * 4.5f * static_cast<float>(h.frameSeconds()) + 1e-4f);
  EXPECT_EQ(panel->arrowTransform->localPosition().y, 0.5f);
  panel->StopMoving();
  const float stopped = ArrowX();
  h.Step(10);
  EXPECT_EQ(ArrowX(), stopped);
  EXPECT_FALSE(panel->Moving());
}

class TapInTime : public Bar {
 protected:
  // A game over the bar with one difficulty; `init` as the sequence starts it.
  void Make(int selected = 0) {
    auto* g = GameObject::Create("Game");
    g->SetActive(false);
    game = g->AddComponent<TapInTimeMiniGame>();
    auto* starsObj = GameObject::Create("Stars", g->transform());
    stars = starsObj->AddComponent<StarProgressPanel>();
    game->starProgressPanel = stars;
    game->tapInTimePanel = panel;
    TapInTimeDifficulty d;
    d.speedRange = {2.0f, 6.0f};
    d.greenAreaSizeRange = {0.1f, 0.3f};
    game->difficulties = {d};
    // With one difficulty only index 0 exists; any other value drives the out-of-range path.
    game->selectedDifficulty = selected;
    game->correctAnimations = {"Happy"};
    game->wrongAnimations = {"Sad"};
    stars->onTargetReached.AddListener(stars, [this] { ++targets; });
    g->SetActive(true);
    // Lets the game's start run, so tests see the state just before the sequence calls InitGame.
    h.Step();
  }
  // Puts the green area on the arrow (or far from it) and taps at once.
  bool Tap(bool onTarget) {
    const float x = ArrowX();
    // The miss is placed 0.45 towards the other side: an arrow at 0.3 gets a green area at -0.15.
    // Arrow and area touch only within 0.0625 + 0.05 = 0.1125, and the area stays on the bar.
    panel->SetGreenAreaSizeAndPosition(0.1f, onTarget ? x : (x > 0 ? x - 0.45f : x + 0.45f));
    // No frame may pass between placing the area and tapping, or the arrow would have moved on.
    game->OnTap();
    h.Step();
    return onTarget;
  }
  TapInTimeMiniGame* game = nullptr;
  StarProgressPanel* stars = nullptr;
  int targets = 0;
};

TEST_F(TapInTime, NothingMovesUntilTheSequenceStartsTheGameThenEachHitIsAStar) {
  Make();
  EXPECT_EQ(stars->TargetStars, 5);
  EXPECT_FALSE(panel->Moving());
  game->OnTap();
  EXPECT_EQ(stars->CurrentProgress(), 0);
  // StopMoving writes this log, so its absence shows that the early tap never reached the hit
  // test.
  EXPECT_FALSE(h.LogContains("Arrow position"));
  game->InitGame();
  EXPECT_TRUE(game->LevelRunning());
  EXPECT_TRUE(panel->Moving());
  EXPECT_GE(game->currentSpeed, 2.0f);
  EXPECT_LE(game->currentSpeed, 6.0f);
  EXPECT_EQ(panel->greenAreaTransform->localScale().x, game->currentGreenAreaSize);
  EXPECT_EQ(panel->greenAreaTransform->localPosition().x, game->currentGreenAreaPosition);
  h.Step(5);
  Tap(false);
  EXPECT_EQ(stars->CurrentProgress(), 0);
  // Scoring here also shows that the miss before it started a new level rather than ending the
  // game.
  Tap(true);
  EXPECT_EQ(stars->CurrentProgress(), 1);
  EXPECT_TRUE(panel->Moving()) << "the next level starts at once";
  EXPECT_GE(game->currentGreenAreaSize, 0.1f);
  EXPECT_LE(game->currentGreenAreaSize, 0.3f);
}

TEST_F(TapInTime, ReachingTheTargetOnlyLogsAndTheLevelsGoOn) {
  Make();
  game->InitGame();
  for (int i = 0; i < 5; ++i) Tap(true);
  EXPECT_EQ(targets, 1);
  EXPECT_TRUE(h.LogContains("Target reached : 5"));
  EXPECT_TRUE(game->LevelRunning());
  // A sixth hit, one past the target of five.
  Tap(true);
  EXPECT_EQ(stars->CurrentProgress(), 5) << "held at the target";
}

TEST_F(TapInTime, ASpeedNotDrawnPerLevelStaysTheOneDrawnAtTheStart) {
  Make();
  game->randomSpeedPerLevel = false;
  game->InitGame();
  const float speed = game->currentSpeed;
  // Hit, miss, hit, miss: neither outcome may draw a new speed.
  for (int i = 0; i < 4; ++i) Tap(i % 2 == 0);
  EXPECT_EQ(game->currentSpeed, speed);
  // The flag is read again for the next level, so switching it in mid-game works from the
  // following tap.
  game->randomSpeedPerLevel = true;
  Tap(true);
  EXPECT_NE(game->currentSpeed, speed);
}

TEST_F(TapInTime, WithoutContinuingTheBarStopsAfterTheFirstTapAndLaterTapsAreNothing) {
  Make();
  game->continuesGamePlay = false;
  game->InitGame();
  Tap(true);
  EXPECT_EQ(stars->CurrentProgress(), 1);
  EXPECT_FALSE(panel->Moving());
  // The green area lies under the arrow for these taps too, so they would score if a level were
  // running.
  Tap(true);
  Tap(true);
  EXPECT_EQ(stars->CurrentProgress(), 1);
}

TEST_F(TapInTime, ADifficultyOutOfRangeIsLoggedAndTheLevelsKeepTheirValues) {
  Make(3);
  EXPECT_TRUE(h.LogContains("Selected difficulty is out of range"));
  // Both values lie outside the difficulty's ranges (2 to 6 and 0.1 to 0.3), so a fresh draw could
  // not pass for them.
  game->currentSpeed = 1.5f;
  game->currentGreenAreaSize = 0.4f;
  game->InitGame();
  EXPECT_TRUE(panel->Moving());
  EXPECT_EQ(game->currentSpeed, 1.5f);
  EXPECT_EQ(panel->greenAreaTransform->localScale().x, 0.4f);
}

}  // namespace
