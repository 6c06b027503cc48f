// Character racing: the run to the finish, the player's jumps while a finger is down, opponents
// that jump only as often as the player has, the hit and its penalty, a runner out of its stride,
// and the tutorial that freezes the race at the player's first obstacle.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "templates/character_racing/CharacterRacing.h"
#include "engine/anim/animator_data.h"
#include "engine/core/time.h"
#include "engine/input/test_pointer.h"
#include "engine/testing/harness.h"
#include "engine/testing/main_camera.h"

using namespace engine;
namespace CR = game::MavoBase::GameTemplates::CharacterRacing::Scripts;
using Runner = CR::CharacterRacing::CharacterController;

namespace {

// Run loops; Jump goes back to Run after its clip; Hit and Idle stay.
constexpr const char* kController = R"({
  "parameters": [{"name": "Jump", "type": "Trigger"}],
  "clips": {"Loop": {"length": 0.5, "loop": true}, "Hop": {"length": 0.4}},
  "default": "Idle",
  "states": [
    {"name": "Idle", "clip": "Loop"},
    {"name": "Run", "clip": "Loop", "transitions": [{"to": "Jump", "duration": 0, "conditions": [{"parameter": "Jump"}]}]},
    {"name": "Jump", "clip": "Hop", "transitions": [{"to": "Run", "exitTime": 1, "duration": 0}]},
    {"name": "Hit", "clip": "Loop"},
    {"name": "Victory", "clip": "Loop"}
  ]
})";

// Runs races on the harness clock and checks positions, jump counts and the order of the recorded
// events. A test adds its runners, then the obstacles that refer to them, and calls Race, which
// hands the runners to the manager and activates everything; nobody moves until StartRace. Jumps
// and hits reach the events list through listeners, and the completion event raises a counter. At
// speed 10 a distance of 180 takes 18 s, which the expected times and places rest on.
class CharacterRacing : public ::testing::Test {
 protected:
  void SetUp() override { test::MainCamera(); }
  Runner* AddRunner(const char* name, bool player, float y) {
    auto* g = GameObject::Create(name);
    g->transform()->set_position({0, y, 0});
    // Kept inactive until Race, so the runner starts with its animator and settings in place.
    g->SetActive(false);
    auto* r = g->AddComponent<Runner>();
    r->IsPlayer = player;
    r->_characterSpeed = 10;
    r->_distanceToTravel = 180;
    r->_jumpDuration = 0.4f;
    r->_obstacleCollisionPenaltyTime = 1.0f;
    auto* a = g->AddComponent<Animator>();
    a->set_runtimeAnimatorController(AnimatorData::Parse(kController, "test"));
    r->_characterAnim = a;
    // The name is captured as a pointer, so the text must outlive the runner; the tests pass
    // string literals.
    r->OnJumpEvent.AddListener([this, name] { events.push_back(std::string(name) + " jumps"); });
    r->OnCollisionEvent.AddListener([this, name] { events.push_back(std::string(name) + " hit"); });
    runners.push_back(g);
    return r;
  }
  void AddObstacle(float x, std::vector<Runner*> on) {
    auto* g = GameObject::Create("Obstacle");
    g->transform()->set_position({x, 0, 0});
    auto* o = g->AddComponent<CR::RacingObstacle>();
    // The list decides whom an obstacle concerns, not its height: a runner at y 2 is hit by an
    // obstacle at y 0 if it is listed.
    for (Runner* r : on) o->CharacterList.emplace_back(r);
    // The ranges are offsets in x from the obstacle: one at 20 opens its jump window at 16 and
    // hits at 19.
    o->JumpRange = -4;
    o->HitRange = -1;
    o->EndRange = 2;
  }
  // Call it after the runners have been added, since it takes over the list as it stands. The step
  // at the end lets the new objects start before a test calls StartRace.
  CR::CharacterRacingManager* Race(bool tutorial = false) {
    auto* g = GameObject::Create("Race");
    g->SetActive(false);
    auto* m = g->AddComponent<CR::CharacterRacingManager>();
    m->ShowTutorial = tutorial;
    for (GameObject* r : runners) m->_characters.emplace_back(r->GetComponent<Runner>());
    m->OnGameComplete.AddListener([this] { ++completions; });
    for (GameObject* r : runners) r->SetActive(true);
    g->SetActive(true);
    h.Step();
    return m;
  }
  test::Harness h;
  // Declared after the harness because it is built from it, and members are constructed in the
  // order of their declaration.
  test::Pointer pointer{h};
  std::vector<GameObject*> runners;
  std::vector<std::string> events;
  int completions = 0;
};

TEST_F(CharacterRacing, ARunnerNeverHitRunsItsDistanceInEighteenSecondsAndOnlyThePlayersFinishCompletes) {
  Runner* player = AddRunner("Player", true, 0);
  Runner* other = AddRunner("Other", false, 2);
  // At speed 12 the opponent needs 15 s and finishes first, so its finish can be seen to raise
  // nothing before the player's does.
  other->_characterSpeed = 12;
  CR::CharacterRacingManager* m = Race();
  EXPECT_EQ(m->PlayerCharacter.get(), player);
  h.Advance(1.0);
  EXPECT_EQ(player->transform()->position().x, 0.0f) << "the race waits to be started";
  m->StartRace();
  // Taken after the idle second above, so the measured time covers the run alone.
  const double started = Time::time();
  ASSERT_TRUE(h.StepUntil([&] { return other->Finished(); }, 20));
  EXPECT_EQ(completions, 0) << "an opponent's finish raises nothing";
  ASSERT_TRUE(h.StepUntil([&] { return player->Finished(); }, 20));
  EXPECT_NEAR(static_cast<float>(Time::time() - started), 18.0f, 0.1f);
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(player->_characterAnim->GetCurrentAnimatorStateInfo(0).IsName("Victory"));
  const float at = player->transform()->position().x;
  h.Advance(1);
  EXPECT_EQ(player->transform()->position().x, at) << "stopped at the finish";
}

TEST_F(CharacterRacing, AHeldFingerJumpsEachWindowAndOpponentsJumpOnlyAsOftenAsThePlayerHas) {
  Runner* player = AddRunner("Player", true, 0);
  Runner* other = AddRunner("Other", false, 2);
  // The opponent meets its first obstacle before the player meets any.
  AddObstacle(20, {other});
  AddObstacle(40, {player, other});
  AddObstacle(60, {player, other});
  CR::CharacterRacingManager* m = Race();
  m->StartRace();
  // The finger stays down through both windows, at 36 and 56; one press is enough for two jumps.
  pointer.Press({50, 50});
  ASSERT_TRUE(h.StepUntil([&] { return player->JumpCount() == 2; }, 10));
  pointer.Release({50, 50});
  // At its first obstacle the opponent would need a jump of the player's to match, and there is
  // none yet. The penalty of 1 s then puts it behind: the player jumps near 36 before the opponent
  // gets there, so from then on it has a jump to match.
  EXPECT_EQ(events.front(), "Other hit") << "no jump of the player's yet to match";
  // The opponent still has an obstacle ahead when the finger lifts, and must clear it from the
  // player's count alone.
  ASSERT_TRUE(h.StepUntil([&] { return other->ObstaclesLeft() == 0; }, 10));
  EXPECT_EQ(other->JumpCount(), 2);
  EXPECT_EQ(std::count(events.begin(), events.end(), "Other hit"), 1);
  EXPECT_EQ(std::count(events.begin(), events.end(), "Player hit"), 0);
}

TEST_F(CharacterRacing, AHitStopsTheRunnerForItsPenaltyAndOutOfItsStrideItCannotJump) {
  Runner* player = AddRunner("Player", true, 0);
  AddObstacle(20, {player});
  AddObstacle(40, {player});
  CR::CharacterRacingManager* m = Race();
  m->StartRace();
  // No finger: hit at the first.
  ASSERT_TRUE(h.StepUntil([&] { return !events.empty(); }, 5));
  EXPECT_EQ(events.back(), "Player hit");
  // The obstacle at 20 hits at offset -1, so the runner stands at about 19.
  EXPECT_NEAR(player->transform()->position().x, 19.0f, 0.3f);
  // Just inside the penalty of 1 s; the 0.2 s further on passes its end.
  h.Advance(0.9);
  EXPECT_EQ(player->Speed(), 0.0f);
  EXPECT_NEAR(player->transform()->position().x, 19.0f, 0.3f);
  h.Advance(0.2);
  EXPECT_EQ(player->Speed(), 10.0f) << "back after the penalty";
  // Out of its stride (a scene plays another state): a finger in the window does not jump.
  ASSERT_TRUE(h.StepUntil([&] { return player->transform()->position().x > 35.0f; }, 5));
  // Played just before the second window opens at 36, so the runner reaches it in a state other
  // than Run.
  player->_characterAnim->Play("Idle");
  h.Step();
  ASSERT_FALSE(player->_characterAnim->GetCurrentAnimatorStateInfo(0).IsName("Run"));
  pointer.Press({50, 50});
  // The second event must be the hit at about 39; a jump would have shown up in the list earlier,
  // near 36.
  ASSERT_TRUE(h.StepUntil([&] { return events.size() == 2; }, 3));
  pointer.Release({50, 50});
  EXPECT_EQ(events.back(), "Player hit");
  EXPECT_EQ(player->JumpCount(), 0);
}

TEST_F(CharacterRacing, TheTutorialFreezesTheRaceAtThePlayersFirstWindowUntilATouch) {
  Runner* player = AddRunner("Player", true, 0);
  Runner* other = AddRunner("Other", false, 2);
  AddObstacle(20, {player});
  CR::CharacterRacingManager* m = Race(true);
  m->StartRace();
  // No finger is down and nothing has been hit, so a speed of 0 here can only be the tutorial's
  // stop.
  ASSERT_TRUE(h.StepUntil([&] { return player->Speed() == 0.0f; }, 5));
  const float px = player->transform()->position().x, ox = other->transform()->position().x;
  EXPECT_NEAR(px, 16.0f, 0.3f) << "at the window's opening";
  h.Advance(3);
  EXPECT_EQ(player->transform()->position().x, px) << "frozen";
  EXPECT_EQ(other->transform()->position().x, ox) << "everyone";
  EXPECT_EQ(player->_characterAnim->speed(), 0.0f);
  EXPECT_FALSE(player->IsTutorialComplete());
  // One touch does both: it ends the freeze and counts as the jump over the obstacle ahead.
  pointer.Tap({50, 50});
  EXPECT_TRUE(player->IsTutorialComplete());
  EXPECT_EQ(player->JumpCount(), 1) << "the touch that ends the tutorial jumps";
  // Half a second at speed 10 is about 5 units, so the check for more than 4 leaves room for a few
  // frames.
  h.Advance(0.5);
  EXPECT_GT(other->transform()->position().x, ox + 4);
  EXPECT_EQ(player->_characterAnim->speed(), 1.0f);
}

}  // namespace
