/*
 * Runs a small sequence of mini-games in a loaded scene and checks which game is active, when the
 * transition covers it, and which events and counters result. A test passes its plan to Start,
 * which stores it in g_plan before loading, because the scene builder reads it from there. The
 * games report their start in g_log, and Start waits for the first entry before the test goes on.
 * Simulated time then moves past the pauses, while the fixture counts the handler's two static
 * events. The time groups are checked on their own, without a scene.
 */
#include <gtest/gtest.h>

#include "minigame/GameSequenceHandler.h"
#include "shell/AppServices.h"
#include "shell/navigation/ScenesSwitcher.h"
#include "shell/scenes/GameSceneManager.h"
#include "shell/popups/PopUpsManager.h"
#include "services/analytics/AnalyticsHandler.h"
#include "shell/navigation/Transitions.h"
#include "engine/kits/asset_catalogue.h"
#include "engine/render/camera.h"
#include "engine/testing/harness.h"

using namespace engine;
using namespace game::MavoBase::Core::Scripts;
using Strings = std::vector<std::string>;

namespace {
// Global because the games are created by the scene builder, which has no access to the fixture.
// SetUp clears it between tests.
Strings g_log;

// A trivial step: it notes when it starts; the test ends it.
struct StepGame : MiniGame {
  void InitGame() override {
    MiniGame::InitGame();
    g_log.push_back("init " + gameObject()->name());
  }
};

struct SequencePlan {
  int scenery = 2;
  int games = 3;
  bool randomize = false;
  bool confetti = true;
};
SequencePlan g_plan;

// Child order matters here: the scenery comes first and the games after it, which is what Game()
// relies on to find them. The games start inactive, so an active one has been switched on by the
// sequence.
void BuildSequence(Scene&) {
  auto* cam = GameObject::Create("Main Camera");
  cam->set_tag("MainCamera");
  cam->AddComponent<Camera>();
  game::BuildScenesSwitcher();
  auto* root = GameObject::Create("TestSequence");
  auto* handler = root->AddComponent<GameSequenceHandler>();
  handler->_randomizeGameplay = g_plan.randomize;
  // One empty prefab per game gives the handler the number of games. By default that is 3
  // templates against 5 children, and the first game is expected at child index 2.
  handler->_miniGameTemplates = std::vector<Prefab>(static_cast<size_t>(g_plan.games));
  for (int i = 0; i < g_plan.scenery; ++i) GameObject::Create("Scenery" + std::to_string(i + 1), root->transform());
  for (int i = 0; i < g_plan.games; ++i) {
    auto* g = GameObject::Create("Game" + std::to_string(i + 1), root->transform());
    g->AddComponent<StepGame>()->playConfettiOnEnd = g_plan.confetti;
    g->SetActive(false);
  }
}

class MiniGameSequence : public ::testing::Test {
 protected:
  void SetUp() override {
    g_log.clear();
    g_plan = {};
    game::InstallShellHooks();
    SceneManager::RegisterScene("SequenceUnderTest", 95, &BuildSequence);
    // The victory effect is registered under its catalogue path before a scene loads. It carries
    // an Animator because the first test expects the handler to have found one.
    AssetCatalogue::RegisterPrefab("Prefabs/Victory_Effect 1", Prefab("Victory_Effect 1", [] {
      auto* g = GameObject::Create("Victory");
      g->AddComponent<Animator>();
      return g;
    }));
    lastLoaded = GameSequenceHandler::OnLastMiniGameLoaded.Add([this] { ++lastLoadedCount; });
    complete = GameSequenceHandler::OnSequenceComplete.Add([this] { ++completeCount; });
  }
  // The two events are static and outlive the fixture, while their listeners capture this. Without
  // the removal, a later test would call into a destroyed object.
  void TearDown() override {
    GameSequenceHandler::OnLastMiniGameLoaded.Remove(lastLoaded);
    GameSequenceHandler::OnSequenceComplete.Remove(complete);
  }
  // The plan has to be stored before LoadScene, since BuildSequence reads it during the load.
  // Waiting for g_log to fill means that the first game has been initialised when Start returns.
  void Start(SequencePlan setup = {}) {
    g_plan = setup;
    ASSERT_TRUE(h.LoadScene("SequenceUnderTest"));
    ASSERT_TRUE(h.StepUntil([] { return !g_log.empty(); }));
  }
  // Looked up on each call, because loading the scene again in the replay creates a new handler
  // and an old pointer would be stale.
  GameSequenceHandler* Handler() { return GameObject::Find("TestSequence")->GetComponent<GameSequenceHandler>(); }
  // The number is 1-based and skips the scenery: with 2 scenery objects, Game(1) is child 2 + 1 -
  // 1 = 2.
  StepGame* Game(int i) {
    return Handler()->transform()->GetChild(g_plan.scenery + i - 1)->GetComponent<StepGame>();
  }
  bool Active(int i) { return Game(i)->gameObject()->activeSelf(); }
  bool Covered() {
    return game::ScenesSwitcher::Instance()->_transitionDictionary.at(game::ScenesSwitcher::LoadingTransitionType::DefaultTransition)->activeSelf();
  }
  Strings Events() {
    Strings out;
    for (auto& e : game::AnalyticsHandler::EventQueue()) out.push_back(e.EventName);
    return out;
  }
  // Returns the value from the earliest matching event in the queue, or an empty string when there
  // is none. The value must hold a string, or std::get throws.
  std::string Param(const std::string& event, const std::string& name) {
    for (auto& e : game::AnalyticsHandler::EventQueue())
      if (e.EventName == event)
        for (auto& p : e.Parameters)
          if (p.name == name) return std::get<std::string>(p.value);
    return "";
  }

  test::Harness h;
  ListenerToken lastLoaded, complete;
  int lastLoadedCount = 0, completeCount = 0;
};
}  // namespace

TEST_F(MiniGameSequence, RunsFromTheFirstMiniGameAfterTheSceneryToTheEndWithItsPausesEventsAndCounter) {
  Start();
  auto* handler = Handler();
  EXPECT_EQ(handler->_miniGameStartIndex, 2);
  EXPECT_EQ(g_log, (Strings{"init Game1"}));
  EXPECT_FALSE(Covered()) << "the first load shows no transition";
  h.Step(2);
  EXPECT_NE(GameObject::Find("Main Camera")->transform()->Find("Victory_Effect 1(Clone)"), nullptr) << "the victory effect under the camera";
  EXPECT_TRUE(handler->_victoryAnimator);

  // A completion: the victory pause, then the transition, then the next game behind it.
  h.Advance(3);
  Game(1)->EndGame();
  EXPECT_EQ(Param("mini_game_completed", "mini_game_name"), "Game1");
  EXPECT_EQ(Param("mini_game_completed", "time_taken"), "0-5 seconds");
  // The checks at 4.9 and 5.1 seconds enclose the victory pause of about 5 seconds. Another 0.45
  // seconds later the games have been swapped while the cover is still up.
  h.Advance(4.9);
  EXPECT_FALSE(Covered());
  EXPECT_TRUE(Active(1));
  h.Advance(0.2);
  EXPECT_TRUE(Covered());
  h.Advance(0.45);
  EXPECT_FALSE(Active(1));
  EXPECT_TRUE(Active(2));
  EXPECT_EQ(g_log, (Strings{"init Game1", "init Game2"}));
  ASSERT_TRUE(h.StepUntil([&] { return !Covered(); }));

  Game(2)->EndGame();
  // 5.6 seconds cover the pause and the swap, which had happened by 5.55 seconds in the round
  // before.
  h.Advance(5.6);
  ASSERT_TRUE(Active(3));
  EXPECT_EQ(lastLoadedCount, 0);

  // The last one: the last-game event at once, the end only after the pause.
  Game(3)->EndGame();
  EXPECT_EQ(lastLoadedCount, 1);
  h.Advance(4.9);
  EXPECT_EQ(completeCount, 0);
  ASSERT_TRUE(h.StepUntil([&] { return completeCount == 1; }, 1.0));
  EXPECT_TRUE(Active(3)) << "the last game stays on screen";
  EXPECT_FALSE(Covered());
  EXPECT_EQ(PlayerPrefs::GetInt("TotalGameSequenceCompleted", 0), 1);
  EXPECT_EQ(Events(), (Strings{"mini_game_completed", "mini_game_completed", "mini_game_completed", "game_sequence_completed"}));
  EXPECT_EQ(Param("game_sequence_completed", "sequence_name"), "TestSequence");
  EXPECT_TRUE(h.LogContains("Sequence Over"));

  // A replay counts once more.
  ASSERT_TRUE(h.LoadScene("SequenceUnderTest"));
  h.Step(3);
  for (int i = 1; i <= 3; ++i) {
    // An active game isn't enough: a completion sent while _isGameLoading is set would be refused
    // and the replay would stall.
    ASSERT_TRUE(h.StepUntil([&] { return Active(i) && !Handler()->_isGameLoading; }, 8));
    Game(i)->EndGame();
  }
  ASSERT_TRUE(h.StepUntil([&] { return completeCount == 2; }, 8));
  EXPECT_EQ(PlayerPrefs::GetInt("TotalGameSequenceCompleted", 0), 2);
}

TEST_F(MiniGameSequence, WithoutConfettiTheNextGameFollowsHalfASecondLater) {
  Start({.scenery = 0, .games = 2, .confetti = false});
  EXPECT_EQ(Handler()->_miniGameStartIndex, 0);
  Game(1)->EndGame();
  EXPECT_EQ(lastLoadedCount, 0);
  // At 0.4 seconds the cover is up but the first game is still active. The swap comes by 0.55
  // seconds, so the half second is enclosed from both sides.
  h.Advance(0.4);
  EXPECT_TRUE(Covered());
  EXPECT_TRUE(Active(1));
  h.Advance(0.15);
  EXPECT_TRUE(Active(2));
  Game(2)->EndGame();
  EXPECT_EQ(lastLoadedCount, 1);
  h.Step(3);
  EXPECT_EQ(completeCount, 1) << "no pause before the end";
}

TEST_F(MiniGameSequence, SkipsAndDoubleCompletionsMoveOnOnceAndASkippedGameSendsNothing) {
  Start({.scenery = 1, .games = 3, .confetti = false});
  game::DarazerIzod::Scripts::GameSceneManager::OnMiniGameSkip.Invoke();
  // A second request while the change is under way is refused.
  game::DarazerIzod::Scripts::GameSceneManager::OnMiniGameSkip.Invoke();
  Game(1)->EndGame();
  // The first skip starts the change, and the second skip and the completion are both refused,
  // which makes two lines. The refused completion still sends its analytics event, as the check
  // below shows.
  EXPECT_EQ(h.LogCount("Next Game is already loading"), 2);
  h.Advance(0.6);
  EXPECT_TRUE(Active(2));
  EXPECT_FALSE(Active(3));
  EXPECT_EQ(Events(), (Strings{"mini_game_completed"})) << "only the completion sent one";

  // Gives the transition time to finish, so that the next completion isn't refused as well.
  h.Advance(1);
  Game(2)->EndGame();
  h.Advance(0.6);
  ASSERT_TRUE(Active(3));
  // Skipping the last game ends the sequence like a completion, without its event.
  game::DarazerIzod::Scripts::GameSceneManager::OnMiniGameSkip.Invoke();
  EXPECT_EQ(lastLoadedCount, 1);
  ASSERT_TRUE(h.StepUntil([&] { return completeCount == 1; }, 1));
  EXPECT_EQ(Events(), (Strings{"mini_game_completed", "mini_game_completed", "game_sequence_completed"}));
}

TEST_F(MiniGameSequence, ARandomisedSequenceNeverRepeatsTheGameJustPlayedAndNeverEnds) {
  Start({.scenery = 1, .games = 3, .randomize = true, .confetti = false});
  int playing = 1;
  // The choice is random, so one round proves little. Thirty rounds give a repeat, or an end of
  // the sequence, many chances to show.
  for (int round = 0; round < 30; ++round) {
    auto before = g_log.size();
    Game(playing)->EndGame();
    ASSERT_TRUE(h.StepUntil([&] { return g_log.size() > before; }, 2));
    // The last entry reads like "init Game2", so its final character minus '0' gives 2. This works
    // while the game numbers have one digit.
    int next = g_log.back().back() - '0';
    EXPECT_NE(next, playing);
    playing = next;
  }
  EXPECT_EQ(lastLoadedCount, 0);
  EXPECT_EQ(completeCount, 0);
}

TEST_F(MiniGameSequence, AOneGameSequenceEndsWithoutTheLastGameEventOnceTheRatingPopUpIsClosed) {
  Start({.scenery = 0, .games = 1, .confetti = false});
  // The flag is static, so the test has to lower it again, both to release the held end and to
  // leave nothing set for later tests.
  game::CookingScripts::PopUps::PopUpsManager::ShowingRateUsPopUp = true;
  Game(1)->EndGame();
  h.Advance(2);
  EXPECT_EQ(completeCount, 0) << "held back while the star rating is open";
  game::CookingScripts::PopUps::PopUpsManager::ShowingRateUsPopUp = false;
  ASSERT_TRUE(h.StepUntil([&] { return completeCount == 1; }, 1));
  EXPECT_EQ(lastLoadedCount, 0);
}

TEST_F(MiniGameSequence, TheObjectPoolKeepsOneObjectPerKey) {
  Start({.scenery = 0, .games = 1});
  auto* pool = Handler()->objectPool.get();
  ASSERT_NE(pool, nullptr);
  auto* first = GameObject::Create("first");
  auto* second = GameObject::Create("second");
  // Storing an object deactivates it and moves it under the pool. A second object for an occupied
  // key is refused and stays active.
  EXPECT_TRUE(pool->PutObject("cone", first));
  EXPECT_FALSE(first->activeSelf());
  EXPECT_EQ(first->transform()->parent(), pool->transform());
  EXPECT_FALSE(pool->PutObject("cone", second));
  EXPECT_TRUE(second->activeSelf());
  // Taking an object frees the key and detaches it, but leaves it inactive, so the caller has to
  // activate it. Another request for the key gives null.
  EXPECT_EQ(pool->GetObject("cone"), first);
  EXPECT_EQ(first->transform()->parent(), nullptr);
  EXPECT_FALSE(first->activeSelf());
  EXPECT_EQ(pool->GetObject("cone"), nullptr);
}

TEST(MiniGameTimeGroups, StrictUpperBounds) {
  struct Case {
    float seconds;
    const char* group;
  };
  // A value equal to a bound belongs to the next group: 5.0 is already in "6-10 seconds", 45 in
  // "46-60 seconds" and 60 in "1+ minute". The labels name whole seconds, so 5.0 doesn't match its
  // label literally.
  for (Case c : {Case{0, "0-5 seconds"}, Case{4.99f, "0-5 seconds"}, Case{5.0f, "6-10 seconds"}, Case{44.9f, "41-45 seconds"},
                 Case{45, "46-60 seconds"}, Case{59.9f, "46-60 seconds"}, Case{60, "1+ minute"}})
    EXPECT_EQ(MiniGame::GetTimeGroups(c.seconds), c.group) << c.seconds;
}
