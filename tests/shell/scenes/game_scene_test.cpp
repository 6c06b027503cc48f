/*
 * Plays a two-step game inside the game scene and checks the menu of next games that follows it.
 * PlayPizza drives the path: LoadGame opens the game scene, the Pizza scene is added to it, both
 * steps are ended by hand and the menu panel appears. From there the tests let the menu's timer
 * run out, press back, or look for the rate button. The last test needs no scene and calls the
 * choice of next games directly with many random seeds. The selected game is global state, and the
 * tests clear or set it to see who changes it.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "shell/scenes/GameDataManager.h"
#include "shell/scenes/GameSceneManager.h"
#include "shell/scenes/NextGamesMenu.h"
#include "shell/popups/RateUsPopUp.h"
#include "minigame/GameSequenceHandler.h"
#include "services/analytics/AnalyticsHandler.h"
#include "shell/navigation/Transitions.h"
#include "engine/testing/harness.h"
#include "scenes/scenes.h"

using namespace engine;
namespace S = game::DarazerIzod::Scripts;
namespace GDM = S::GameDataManager;
using game::MavoBase::Core::Scripts::GameSequenceHandler;
using game::MavoBase::Core::Scripts::MiniGame;

namespace {
// Four games; "Pizza" is a sequence of two trivial mini-games without confetti.
class GameScene : public ::testing::Test {
 protected:
  // The records must exist before LoadAllGameData, and both scenes must be registered before they
  // are loaded. "Frame" builds just the scene switcher, which gives the tests a plain place to
  // start from.
  void SetUp() override {
    scenes::RegisterAll();
    oldAssets_ = Application::assetsPath();
    auto records = h.dataDir() / "assets" / "Resources" / "GameData";
    std::filesystem::create_directories(records);
    for (const char* name : {"Pizza", "Cake", "Juice", "Soup"})
      std::ofstream(records / (std::string(name) + ".json")) << R"({"Name": ")" << name << R"("})";
    Application::SetAssetsPath((h.dataDir() / "assets").string());
    GDM::LoadAllGameData();
    SceneManager::RegisterScene("Pizza", 96, [](Scene&) {
      auto* root = GameObject::Create("PizzaSequence");
      // The two template slots match the two child objects below, one for each step of the
      // sequence.
      root->AddComponent<GameSequenceHandler>()->_miniGameTemplates = std::vector<Prefab>(2);
      for (const char* step : {"Dough", "Bake"}) {
        auto* g = GameObject::Create(step, root->transform());
        g->AddComponent<MiniGame>()->playConfettiOnEnd = false;
        // Steps start inactive; PlayPizza waits until it can find the one whose turn it is.
        g->SetActive(false);
      }
    });
    SceneManager::RegisterScene("Frame", 97, [](Scene&) { game::BuildScenesSwitcher(); });
    ASSERT_TRUE(h.LoadScene("Frame"));
  }
  void TearDown() override { Application::SetAssetsPath(oldAssets_); }

  S::GameData* Game(const std::string& name) {
    for (auto* g : GDM::AllData())
      if (g->Name == name) return g;
    return nullptr;
  }
  // Chooses Pizza and plays its two steps; the menu is up afterwards.
  S::NextGamesMenu* PlayPizza() {
    // gtest's ASSERT macros work only in functions that return void, so the waits here use EXPECT
    // and a failed one does not stop the function.
    GDM::LoadGame(Game("Pizza"), false);
    EXPECT_TRUE(h.StepUntil([] { return SceneManager::GetSceneByName("Pizza") != nullptr; }));
    EXPECT_TRUE(h.LogContains("Loading Additive Scene: Pizza"));
    for (const char* step : {"Dough", "Bake"}) {
      // Both conditions are needed: the step must be found and the handler must have finished
      // loading before EndGame is called. Testing the object first also means the handler's
      // instance is not touched until a step exists.
      EXPECT_TRUE(h.StepUntil([&] {
        auto* g = GameObject::Find(step);
        return g && !GameSequenceHandler::Instance()->_isGameLoading;
      }));
      GameObject::Find(step)->GetComponent<MiniGame>()->EndGame();
    }
    EXPECT_TRUE(h.StepUntil([] { return GameObject::Find("Panel") != nullptr; }, 2));
    return GameObject::Find("Canvas")->GetComponent<S::NextGamesMenu>();
  }
  // Returns copies in queue order, so a test can check both how many events of a name there are
  // and what they carry.
  std::vector<game::AnalyticsHandler::AnalyticsEvent> Sent(const std::string& name) {
    std::vector<game::AnalyticsHandler::AnalyticsEvent> out;
    for (auto& e : game::AnalyticsHandler::EventQueue())
      if (e.EventName == name) out.push_back(e);
    return out;
  }

  test::Harness h;
  std::string oldAssets_;
};
}  // namespace

TEST_F(GameScene, TheSequenceRunsInsideItAndTheUntouchedTimerStartsTheThirdGame) {
  // The counter is static and may already be above zero, so the test compares with its value
  // beforehand.
  int counted = game::CookingScripts::PopUps::RateUsPopUp::RateUsCounter;
  auto* menu = PlayPizza();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(game::CookingScripts::PopUps::RateUsPopUp::RateUsCounter, counted + 1) << "each game scene counts once";
  EXPECT_FALSE(GameObject::Find("Canvas")->transform()->Find("BackButton")->gameObject()->activeSelf())
      << "the last game hides the back button";
  ASSERT_EQ(menu->_nextGameData.size(), 3u);
  EXPECT_EQ(menu->_nextGameData[0].get(), Game("Pizza"));
  // The third pick is noted before the timer runs, as the choice is random and can't be written
  // down as a fixed name.
  S::GameData* third = menu->_nextGameData[2].get();
  // Pizza is still selected from LoadGame. Clearing it makes a later choice by the timer visible:
  // 0.25 + 7 = 7.25 s, so nothing is chosen at 7.1 s and the third game is by 7.4 s.
  GDM::set_SelectedGame(nullptr);
  h.Advance(7.1);
  EXPECT_EQ(GDM::SelectedGame(), nullptr) << "the timer runs 7 s after a 0.25 s delay";
  h.Advance(0.3);
  EXPECT_EQ(GDM::SelectedGame(), third);
}

TEST_F(GameScene, BackDuringTheMenuPausesTheTimerReportsAndLeadsToTheSelection) {
  auto* menu = PlayPizza();
  ASSERT_NE(menu, nullptr);
  h.Advance(2);
  // With the selection cleared, a timer that kept running during the way back would show up as a
  // selected game.
  GDM::set_SelectedGame(nullptr);
  GameObject::Find("MenuBackButton")->GetComponent<Button>()->Press();
  ASSERT_TRUE(h.StepUntil([] { return SceneManager::GetActiveScene()->name() == "SelectionScene"; }));
  EXPECT_EQ(GDM::SelectedGame(), nullptr) << "the paused timer chose nothing";
  auto back = Sent("back_button");
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(std::get<std::string>(back[0].Parameters[0].value), "game_screen");
  auto spent = Sent("time_spent");
  ASSERT_EQ(spent.size(), 1u);
  // The time group is the parameter's name and the game is its value. The time played here must
  // fall in the same group as 4.
  EXPECT_EQ(spent[0].Parameters[0].name, game::AnalyticsHandler::GetTimeGroups(4));
  EXPECT_EQ(std::get<std::string>(spent[0].Parameters[0].value), "Pizza");
}

TEST_F(GameScene, TheRateButtonShowsOnlyAfterMoreThanThreeCompletedSequences) {
  struct Case {
    int before;  // completed before this one
    bool shown;
  };
  // The sequence played here counts as well: starting from 2 it makes 3, which is not more than
  // three, and from 3 it makes 4, which shows the button.
  for (Case c : {Case{2, false}, Case{3, true}}) {
    SCOPED_TRACE(c.before);
    PlayerPrefs::SetInt("TotalGameSequenceCompleted", c.before);
    // Going back to the plain scene leaves the previous case's game scene, so its panel is not
    // taken for the new one.
    ASSERT_TRUE(h.LoadScene("Frame"));
    PlayPizza();
    EXPECT_EQ(GameObject::Find("RateUsButton") != nullptr, c.shown);
  }
}

TEST(NextGames, TheReplayComesFirstThenTwoDistinctOthersForEverySeed) {
  test::Harness h;
  auto records = h.dataDir() / "assets" / "Resources" / "GameData";
  std::filesystem::create_directories(records);
  for (const char* name : {"A", "B", "C", "D", "E"})
    std::ofstream(records / (std::string(name) + ".json")) << R"({"Name": ")" << name << R"("})";
  std::string old = Application::assetsPath();
  Application::SetAssetsPath((h.dataDir() / "assets").string());
  GDM::LoadAllGameData();
  // Records load in file order, so index 3 is D, the game that must come back as the replay in
  // first place.
  GDM::set_SelectedGame(GDM::AllData()[3]);
  std::set<std::string> seenSecond;
  // Setting the seed makes each round repeatable, so a failure comes back on the next run. Over
  // 300 seeds the second pick should have been each of A, B, C and E.
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    Random::InitState(seed);
    auto picks = S::NextGamesMenu::GetNextGameData();
    ASSERT_EQ(picks.size(), 3u);
    EXPECT_EQ(picks[0]->Name, "D");
    EXPECT_NE(picks[1], picks[0]);
    EXPECT_NE(picks[2], picks[0]);
    EXPECT_NE(picks[1], picks[2]);
    seenSecond.insert(picks[1]->Name);
  }
  EXPECT_EQ(seenSecond.size(), 4u) << "every other game comes up";
  // A catalogue too small for three gives what it has.
  std::filesystem::remove_all(records);
  std::filesystem::create_directories(records);
  std::ofstream(records / "A.json") << R"({"Name": "A"})";
  GDM::LoadAllGameData();
  // The selection is made again from the reloaded catalogue. With A as the sole game there is a
  // replay and nothing else to add.
  GDM::set_SelectedGame(GDM::AllData()[0]);
  EXPECT_EQ(S::NextGamesMenu::GetNextGameData().size(), 1u);
  // There is no fixture here to restore the path, so the test does it itself.
  Application::SetAssetsPath(old);
}
