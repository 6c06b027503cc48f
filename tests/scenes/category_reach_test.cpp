// Every packaged game can be reached the way a child reaches it: a category tile of the
// selection scene opens a grid that shows the game's button.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/testing/harness.h"
#include "engine/ui/ui.h"
#include "scenes/scenes.h"
#include "shell/AppServices.h"
#include "shell/navigation/CanvasPanelsManager.h"
#include "shell/scenes/CategorySelectionHandler.h"
#include "shell/scenes/CookingEnums.h"
#include "shell/scenes/GameDataManager.h"
#include "shell/scenes/HomeSceneManager.h"
#include "shell/scenes/SelectionSceneButtons.h"

namespace fs = std::filesystem;
using namespace engine;
namespace S = game::DarazerIzod::Scripts;
using game::CanvasPanelsManager;
using game::CategorySelectionHandler;

namespace {

bool Active(const std::string& name) {
  auto* go = GameObject::Find(name);
  return go && go->activeInHierarchy();
}

// The selection scene of the catalogue under `assets`, with the app's services up.
class CategoryReach : public ::testing::Test {
 protected:
  void Open(const std::string& assets) {
    scenes::RegisterAll();
    oldAssets_ = Application::assetsPath();
    Application::SetAssetsPath(assets);
    S::GameDataManager::LoadAllGameData();
    CategorySelectionHandler::isSubCategoryLoaded = false;
    CategorySelectionHandler::SelectedCategory.reset();
    game::CookingScripts::Scenes::HomeSceneManager::isSelectionScreenOpened = false;
    game::ScrollViewAnimator::_animationShown = true;
    SceneManager::RegisterScene("Services", 98, [](Scene& scene) { game::BuildAppServices(scene); });
    ASSERT_TRUE(h.LoadScene("Services"));
    h.Step(5);
    ASSERT_TRUE(h.LoadScene("SelectionScene"));
    h.Step(2);  // the managers start and wire the tiles' clicks
    ASSERT_TRUE(h.StepUntil([] { return CanvasPanelsManager::IsTouchEnabled() && Active("Panel"); }));
  }
  void TearDown() override {
    if (!oldAssets_.empty()) Application::SetAssetsPath(oldAssets_);
  }

  // The records whose category has no tile, or whose tile does not show their button.
  std::vector<std::string> Unreachable() {
    std::vector<std::string> out;
    for (S::GameData* record : S::GameDataManager::AllData()) {
      const std::string tile = S::ToString(record->GameType);
      auto* go = GameObject::Find(tile);
      Button* button = go && go->activeInHierarchy() ? go->GetComponent<Button>() : nullptr;
      if (!button || !button->interactable()) {
        out.push_back(record->Name + " (no tile " + tile + ")");
        continue;
      }
      button->Press();
      if (!h.StepUntil([] { return !Active("Panel") && CanvasPanelsManager::IsTouchEnabled(); })) {
        out.push_back(record->Name + " (the grid of " + tile + " did not open)");
        return out;
      }
      h.Advance(1);
      if (!Active(record->Name)) out.push_back(record->Name + " (not in the grid of " + tile + ")");
      // Back to the categories for the next record.
      GameObject::Find("BackButton")->GetComponent<Button>()->Press();
      if (!h.StepUntil([] { return Active("Panel") && CanvasPanelsManager::IsTouchEnabled(); })) {
        out.push_back("(the categories did not come back after " + tile + ")");
        return out;
      }
    }
    return out;
  }

  test::Harness h;
  std::string oldAssets_;
};

TEST_F(CategoryReach, EveryPackagedGameHasACategoryTileThatShowsIt) {
  Open(COOKING_ASSETS_DIR);
  ASSERT_FALSE(S::GameDataManager::AllData().empty());
  std::string list;
  for (const auto& r : Unreachable()) list += "\n  " + r;
  EXPECT_TRUE(list.empty()) << "games a child cannot reach:" << list;
}

// Only categories with a game get a card; and the check itself names a record whose card is gone.
TEST_F(CategoryReach, OnlyCategoriesWithAGameHaveACardAndTheCheckNamesAMissingOne) {
  const fs::path records = h.dataDir() / "assets" / "Resources" / "GameData";
  fs::create_directories(records);
  std::ofstream(records / "1.json") << R"({"GameType": 3, "Name": "PizzaOne", "Title": "Pizza"})";
  std::ofstream(records / "2.json") << R"({"GameType": 1, "Name": "EndlessOne", "Title": "Endless"})";
  Open((h.dataDir() / "assets").string());
  EXPECT_TRUE(Unreachable().empty());
  for (int t = 0; t < S::CookingEnums::GameTypeCount; ++t) {
    const std::string name = S::ToString(static_cast<S::CookingEnums::GameType>(t));
    const bool hasGame = name == "PizzaGames" || name == "Endless";
    EXPECT_EQ(GameObject::Find(name) != nullptr, hasGame) << name;
  }
  DestroyImmediate(GameObject::Find("Endless"));
  EXPECT_EQ(Unreachable(), std::vector<std::string>{"EndlessOne (no tile Endless)"});
}

}  // namespace
