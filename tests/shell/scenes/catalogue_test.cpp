/*
 * Builds a small game catalogue on disk, loads it through GameDataManager and checks what the rest
 * of the shell makes of it. The packaged JSON records come first, then a remote list may change
 * titles, new marks and positions once the fetch is complete. The later tests follow a game from
 * its record to the opened scene, through a direct LoadGame call or a tap on its tile. The assets
 * path, the remote values and the event queue are shared by the tests, so they are set, restored
 * or cleared around each use.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "shell/scenes/GameDataManager.h"
#include "shell/navigation/ScenesSwitcher.h"
#include "services/analytics/AnalyticsHandler.h"
#include "services/remote_config/RemoteConfigValues.h"
#include "engine/testing/harness.h"
#include "engine/ui/ui.h"
#include "scenes/scenes.h"

using namespace engine;
namespace S = game::DarazerIzod::Scripts;
namespace GDM = S::GameDataManager;
namespace RCV = game::RemoteConfigValues;

namespace {
// Four packaged games (one 3D, one with a missing icon) and a broken file, in an assets folder
// of the test's own.
class Catalogue : public ::testing::Test {
 protected:
  // The old assets path is saved before it is replaced, and the records are written before
  // LoadAllGameData reads them. The two empty scenes registered at the end give LoadGame something
  // to open under those names.
  void SetUp() override {
    scenes::RegisterAll();
    oldAssets_ = Application::assetsPath();
    auto dir = h.dataDir() / "assets";
    auto records = dir / "Resources" / "GameData";
    std::filesystem::create_directories(records);
    auto write = [&](const char* file, const std::string& text) { std::ofstream(records / file) << text; };
    write("1_Pizza.json", R"({"GameType": 3, "Name": "Pizza", "Title": "Pizza", "Icon": "Art/none"})");
    write("2_Cake.json", R"({"GameType": 7, "Name": "Cake", "Title": "Cake", "IsNew": true})");
    write("3_Juice.json", R"({"GameType": 4, "Name": "Juice", "Title": "Juice"})");
    write("4_Hole.json", R"({"GameType": 2, "Name": "Hole3D", "Title": "Hole", "Is3dGame": true})");
    // The text stops after the "Name" key, so it cannot be parsed and must not count as a fifth
    // game.
    write("5_Broken.json", R"({"GameType": 2, "Name": )");
    Application::SetAssetsPath(dir.string());
    GDM::LoadAllGameData();
    SceneManager::RegisterScene("Pizza", 90, [](Scene&) {});
    SceneManager::RegisterScene("Hole3D", 91, [](Scene&) {});
  }
  void TearDown() override { Application::SetAssetsPath(oldAssets_); }

  // This run's fetch completes with that "game_data_configs".
  void Fetched(const std::string& configs) {
    // The value is stored before the flag is raised, so the list is already there when the
    // catalogue learns that the fetch is complete. The five steps give it frames in which to
    // react.
    RCV::AddActualValue("game_data_configs", sdk::ConfigValue(configs, sdk::ValueSource::RemoteValue));
    RCV::set_FetchComplete(true);
    h.Step(5);
  }
  // The match is on the exact current Name; an unknown name gives null.
  S::GameData* Game(const std::string& name) {
    for (auto* g : GDM::AllData())
      if (g->Name == name) return g;
    return nullptr;
  }
  // Packs the catalogue into one string, in catalogue order, so that a single comparison covers
  // title, new mark and position. A new game titled Cake at position 0 becomes "Cake*@0 ", with
  // the space kept after the last entry too.
  std::string Titles() {
    std::string out;
    for (auto* g : GDM::AllData())
      out += g->Title + (g->IsNew ? "*" : "") + "@" + std::to_string(g->PositionIndex) + " ";
    return out;
  }

  test::Harness h;
  std::string oldAssets_;
};

std::string Configs(std::vector<std::string> entries) {
  std::string out = R"({"GameDataConfigs": [)";
  for (size_t i = 0; i < entries.size(); ++i) out += (i ? "," : "") + entries[i];
  return out + "]}";
}
// The "Extra" key shows that a field beyond the name, title and new mark does not stop an entry
// from applying.
std::string Entry(const char* name, const char* title, bool isNew) {
  return std::string(R"({"Name": ")") + name + R"(", "Title": ")" + title + R"(", "IsNew": )" +
         (isNew ? "true" : "false") + R"(, "Extra": 1})";
}
}  // namespace

TEST_F(Catalogue, PackagedRecordsLoadInFileOrderABrokenOneIsSkippedAMissingIconShowsThePlaceholder) {
  ASSERT_EQ(GDM::AllData().size(), 4u);
  EXPECT_EQ(Titles(), "Pizza@0 Cake*@0 Juice@0 Hole@0 ");
  EXPECT_TRUE(h.LogContains("Game record 5_Broken.json is skipped"));
  EXPECT_TRUE(h.LogContains("Total Games Count : 4"));
  EXPECT_EQ(Game("Pizza")->GameType, S::CookingEnums::GameType::PizzaGames);
  // The icon file does not exist, yet the record still holds an icon, so a tile has something to
  // draw.
  ASSERT_TRUE(Game("Pizza")->Icon);
  EXPECT_TRUE(h.LogContains("Game 'Pizza': no icon 'Art/none'; it shows the placeholder"));
}

// The position is the place in the remote list, while the catalogue keeps its own order. In "all,
// in another order" Hole3D is entry 0 and Pizza entry 3, so Pizza still prints first but as "@3".
// In "names are exact" the list has four entries and passes the count check, but "pizza" matches
// nothing, so Pizza keeps its packaged title and position 0 while the other three change.
TEST_F(Catalogue, RemoteTitlesApplyOnlyWithACompleteListAfterThisRunsFetch) {
  const std::string packaged = "Pizza@0 Cake*@0 Juice@0 Hole@0 ";
  struct Case {
    const char* what;
    std::string configs;
    std::string titles;
    const char* line;  // a log line the case must give, or null
  };
  std::vector<Case> cases = {
      {"none", "-", packaged, nullptr},
      {"not JSON", "{oops", packaged, "game_data_configs is not a list of games"},
      {"one game short", Configs({Entry("Juice", "J", true), Entry("Pizza", "P", true), Entry("Cake", "C", false)}),
       packaged, "3 Does not match  4 !!!!"},
      {"all, in another order",
       Configs({Entry("Hole3D", "Big hole", false), Entry("Juice", "Fresh juice", true), Entry("Cake", "Sweet cake", false),
                Entry("Pizza", "Hot pizza", true)}),
       "Hot pizza*@3 Sweet cake@2 Fresh juice*@1 Big hole@0 ", nullptr},
      {"names are exact",
       Configs({Entry("pizza", "x", true), Entry("Juice", "Fresh juice", false), Entry("Cake", "Sweet cake", true),
                Entry("Hole3D", "Big hole", true)}),
       "Pizza@0 Sweet cake*@2 Fresh juice@1 Big hole*@3 ", "no entry named 'Pizza'"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The flag must be down before the reload, or the list of the case before could count as
    // already fetched and the check for packaged titles below would fail.
    RCV::set_FetchComplete(false);
    h.ClearLog();
    // Reloading brings back the packaged titles that the previous case may have changed.
    GDM::LoadAllGameData();
    // Nothing happens before this run's fetch has completed.
    RCV::AddActualValue("game_data_configs", sdk::ConfigValue(c.configs, sdk::ValueSource::RemoteValue));
    h.Step(5);
    EXPECT_EQ(Titles(), packaged);
    Fetched(c.configs);
    EXPECT_EQ(Titles(), c.titles);
    if (c.line) EXPECT_TRUE(h.LogContains(c.line)) << c.line;
  }
}

TEST_F(Catalogue, LoadGameRemembersTheGameReportsItAndOpensTheGameSceneOrA3DGamesOwnScene) {
  auto& queued = game::AnalyticsHandler::EventQueue();
  struct Case {
    const char* game;
    const char* scene;
  };
  for (Case c : {Case{"Pizza", "GameScene"}, Case{"Hole3D", "Hole3D"}}) {
    SCOPED_TRACE(c.game);
    // This is a reference to the live queue, so emptying it makes front() the first event that
    // this LoadGame sends.
    queued.clear();
    GDM::LoadGame(Game(c.game), false);
    EXPECT_EQ(GDM::SelectedGame(), Game(c.game));
    // The selection is set as soon as LoadGame returns, but the scene change takes frames and has
    // to be waited for.
    ASSERT_TRUE(h.StepUntil([&] { return SceneManager::GetActiveScene()->name() == c.scene; }));
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    ASSERT_FALSE(queued.empty());
    EXPECT_EQ(queued.front().EventName, "sub_category_selected");
    ASSERT_FALSE(queued.front().Parameters.empty());
    EXPECT_EQ(queued.front().Parameters[0].name, "sub_category_name");
    EXPECT_EQ(std::get<std::string>(queued.front().Parameters[0].value), c.game);
  }
  // The name sent is cleaned of template and copy marks.
  queued.clear();
  Game("Juice")->Name = "Games/Juice.prefab(Clone)";
  // The lookup uses the changed name because the record itself was renamed. The slash, ".prefab"
  // and "(Clone)" are dropped from what is sent, while the record keeps them.
  GDM::LoadGame(Game("Games/Juice.prefab(Clone)"), false);
  EXPECT_EQ(std::get<std::string>(queued.front().Parameters[0].value), "GamesJuice");
}

TEST_F(Catalogue, EveryShellSceneIsRegisteredUnderItsNameAndBuildIndex) {
  using Scenes = S::CookingEnums::Scenes;
  // The enum value doubles as the build index, so reordering the enum without the registration
  // breaks this.
  for (Scenes s : {Scenes::SplashScene, Scenes::MoreAppsScene, Scenes::HomeScene, Scenes::SelectionScene, Scenes::GameScene}) {
    SCOPED_TRACE(S::ToString(s));
    EXPECT_EQ(SceneManager::GetBuildIndexByName(S::ToString(s)), static_cast<int>(s));
  }
}

TEST_F(Catalogue, TheSelectionSceneHasATileForEveryGameAndATapOpensIt) {
  ASSERT_TRUE(h.LoadScene("SelectionScene"));
  // A tile's object carries the game's Name, which is how it is found here.
  auto* tile = GameObject::Find("Cake");
  ASSERT_NE(tile, nullptr);
  tile->GetComponent<Button>()->Press();
  ASSERT_TRUE(h.StepUntil([] { return SceneManager::GetActiveScene()->name() == "GameScene"; }));
  EXPECT_EQ(GDM::SelectedGame(), Game("Cake"));
}
