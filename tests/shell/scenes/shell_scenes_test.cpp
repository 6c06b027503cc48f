/*
 * Tests the home and selection scenes with the app's services running, after some checks of pure
 * layout and animation formulas. The fixture writes a catalogue of three games, resets static
 * flags and loads the services once; the tests then load scenes, press buttons and step time.
 * Touch is blocked during transitions, so the helpers wait for it before going on. Much of what is
 * tested depends on static flags that outlive a scene, such as the chosen category, the intro flag
 * and the prompt counter, and on how the next load reads them. Events are looked for among those
 * sent and those still queued.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "shell/scenes/CategorySelectionHandler.h"
#include "shell/scenes/GameDataManager.h"
#include "shell/scenes/HomeSceneManager.h"
#include "shell/scenes/NewGamesPopupHandler.h"
#include "shell/scenes/SelectionSceneButtons.h"
#include "shell/scenes/SelectionSceneManger.h"
#include "shell/popups/PopUpsManager.h"
#include "shell/popups/RateUsPopUp.h"
#include "shell/AppServices.h"
#include "shell/navigation/CanvasPanelsManager.h"
#include "services/analytics/AnalyticsHandler.h"
#include "engine/core/prefs.h"
#include "engine/sdk/analytics.h"
#include "engine/sdk/registry.h"
#include "engine/input/test_pointer.h"
#include "engine/testing/harness.h"
#include "engine/ui/ui.h"
#include "scenes/scenes.h"

using namespace engine;
namespace S = game::DarazerIzod::Scripts;
using game::CategorySelectionHandler;
using game::CanvasPanelsManager;
using game::MoreAppSceneHandler;
using game::CookingScripts::Scenes::HomeSceneManager;
using Constraint = GridLayoutGroup::Constraint;

// The grid's fit for a number of games.
namespace {
// The fields up to pad are the input to FitGrid; those from cols on are the result expected from
// it.
struct FitCase {
  const char* name;
  int active;
  Constraint constraint;
  int count;
  float cellW, spacingX, viewW, viewH;
  int pad;
  int cols, rows;
  float cellsW;
  bool centred;
  int sidePad;
};
// gtest finds this by argument lookup and prints the case's name in a failure instead of the raw
// bytes of the struct.
void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

class GridCentring : public ::testing::TestWithParam<FitCase> {};

TEST_P(GridCentring, ColumnsWidthAndSidePadding) {
  const FitCase& c = GetParam();
  // Cell height 195 and row spacing 20 are the same for all cases, and pad is passed for both
  // sides.
  S::GridFit fit = S::FitGrid(c.active, c.constraint, c.count, {c.cellW, 195}, {c.spacingX, 20}, c.viewW, c.viewH, c.pad, c.pad);
  // With fixed rows the columns are the games divided by the rows, rounded up: 5 games in 2 rows
  // need 3. An empty grid still has one column.
  EXPECT_EQ(fit.cols, c.cols);
  // The row count is the fixed one even when a single game fills just one row. With fixed columns
  // it is worked out: 7 games in 3 columns need 3 rows.
  EXPECT_EQ(fit.rows, c.rows);
  // Spacing counts only between cells, so 3 columns are 3 * 160 + 2 * 20 = 520 wide.
  EXPECT_FLOAT_EQ(fit.cellsWidth, c.cellsW);
  // The grid is centred when the cells and both pads fit the view. Eight games need 700 + 2 * 50 =
  // 800 of 900 and are centred; nine need 880 + 100 = 980 and are not.
  EXPECT_EQ(fit.centred, c.centred);
  // A centred grid shares the free width, so three games get (900 - 340) / 2 = 280 on each side.
  // One that is not centred keeps the given pad of 50.
  EXPECT_EQ(fit.sidePad, c.sidePad);
}

// The view widths 181 and 183 leave 10.5 and 11.5 beside a cell of 160, which must become 10 and
// 12; plain rounding up or cutting off would get one of them wrong. In the low view (100 + 20) /
// (195 + 20) gives no whole row, and the fit must still use one, with all three games side by
// side.
INSTANTIATE_TEST_SUITE_P(
    Games, GridCentring,
    ::testing::Values(
        // Two fixed rows of 160-wide cells 20 apart in a 900-wide view: 1..8 games.
        FitCase{"One", 1, Constraint::FixedRowCount, 2, 160, 20, 900, 500, 50, 1, 2, 160, true, 370},
        FitCase{"Two", 2, Constraint::FixedRowCount, 2, 160, 20, 900, 500, 50, 1, 2, 160, true, 370},
        FitCase{"Three", 3, Constraint::FixedRowCount, 2, 160, 20, 900, 500, 50, 2, 2, 340, true, 280},
        FitCase{"Five", 5, Constraint::FixedRowCount, 2, 160, 20, 900, 500, 50, 3, 2, 520, true, 190},
        FitCase{"Eight", 8, Constraint::FixedRowCount, 2, 160, 20, 900, 500, 50, 4, 2, 700, true, 100},
        FitCase{"Nine", 9, Constraint::FixedRowCount, 2, 160, 20, 900, 500, 50, 5, 2, 880, false, 50},
        FitCase{"FiveInANarrowView", 5, Constraint::FixedRowCount, 2, 160, 20, 560, 500, 50, 3, 2, 520, false, 50},
        FitCase{"NoneStillOneColumn", 0, Constraint::FixedRowCount, 2, 160, 20, 900, 500, 50, 1, 2, 160, true, 370},
        // Halves go to the even neighbour.
        FitCase{"HalfDown", 1, Constraint::FixedRowCount, 1, 160, 20, 181, 500, 0, 1, 1, 160, true, 10},
        FitCase{"HalfUp", 1, Constraint::FixedRowCount, 1, 160, 20, 183, 500, 0, 1, 1, 160, true, 12},
        FitCase{"FixedColumns", 7, Constraint::FixedColumnCount, 3, 100, 10, 900, 500, 50, 3, 3, 320, true, 290},
        // A flexible grid takes as many rows as fit the height: (430 + 20) / (195 + 20) = 2.
        FitCase{"Flexible", 5, Constraint::Flexible, 0, 160, 20, 900, 430, 50, 3, 2, 520, true, 190},
        FitCase{"FlexibleLowView", 3, Constraint::Flexible, 0, 160, 20, 900, 100, 50, 3, 1, 520, true, 190}),
    [](const auto& info) { return std::string(info.param.name); });

// The second argument is twice the growth at the peak: 0.08 gives 1 + 0.08 / 2 = 1.04 at half a
// second. At a quarter of a second half of that growth is reached, and after one second the scale
// is back at 1.
TEST(MoreAppsPlayButton, ScaleIsOneAtStartAndGrowsFourPercentAtHalfAPeriod) {
  EXPECT_FLOAT_EQ(MoreAppSceneHandler::PlayButtonScale(0, 0.08f), 1.0f);
  EXPECT_NEAR(MoreAppSceneHandler::PlayButtonScale(0.5, 0.08f), 1.04f, 1e-5);
  EXPECT_NEAR(MoreAppSceneHandler::PlayButtonScale(1.0, 0.08f), 1.0f, 1e-5);
  EXPECT_NEAR(MoreAppSceneHandler::PlayButtonScale(0.25, 0.08f), 1.02f, 1e-5);
}

// Lists the names already sent first and then the queued ones, so a test need not know how far the
// analytics has come up. The order across the two lists says nothing about time.
std::vector<std::string> Events() {
  std::vector<std::string> out;
  // Sent, or waiting for the analytics to come up.
  for (auto& e : sdk::Local<sdk::LocalAnalytics>().events()) out.push_back(e.name);
  for (auto& e : game::AnalyticsHandler::EventQueue()) out.push_back(e.EventName);
  return out;
}
// Tells whether the event occurred at all; a test that cares about how often counts in Events
// itself.
bool Sent(const std::string& name) {
  auto all = Events();
  return std::find(all.begin(), all.end(), name) != all.end();
}

// The app's services up, a small catalogue of two pizza games and a dessert.
class ShellScenes : public ::testing::Test {
 protected:
  void SetUp() override {
    scenes::RegisterAll();
    oldAssets_ = Application::assetsPath();
    auto records = h.dataDir() / "assets" / "Resources" / "GameData";
    std::filesystem::create_directories(records);
    auto write = [&](const char* file, const std::string& text) { std::ofstream(records / file) << text; };
    write("1.json", R"({"GameType": 3, "Name": "PizzaOne", "Title": "Pizza"})");
    // This is the one record marked new, so it alone should be featured in the pop-up of new
    // games.
    write("2.json", R"({"GameType": 3, "Name": "PizzaTwo", "Title": "Pizza too", "IsNew": true})");
    write("3.json", R"({"GameType": 7, "Name": "Cake", "Title": "Cake"})");
    Application::SetAssetsPath((h.dataDir() / "assets").string());
    S::GameDataManager::LoadAllGameData();
    // These statics keep their values from one test to the next in the same process. Without the
    // reset a category left open by an earlier test would be reopened on the first load.
    CategorySelectionHandler::isSubCategoryLoaded = false;
    CategorySelectionHandler::SelectedCategory.reset();
    HomeSceneManager::isSelectionScreenOpened = false;
    // Marks the grid's first swing as already shown, so tests need not wait for it; the pop-up
    // test turns it back.
    game::ScrollViewAnimator::_animationShown = true;
    game::CookingScripts::PopUps::RateUsPopUp::RateUsCounter = 0;
    SceneManager::RegisterScene("Services", 98, [](Scene& scene) { game::BuildAppServices(scene); });
    ASSERT_TRUE(h.LoadScene("Services"));
    h.Step(5);
  }
  void TearDown() override { Application::SetAssetsPath(oldAssets_); }

  // Returns once the scene accepts touch, and false if the load fails or touch never comes. Tests
  // that look at the opening phase call the harness's LoadScene instead, as this would wait past
  // it.
  bool Load(const char* scene) {
    if (!h.LoadScene(scene)) return false;
    h.Step(2);
    return h.StepUntil([] { return CanvasPanelsManager::IsTouchEnabled(); });
  }
  // A missing object and an object without a Button both give null, so this also serves to check
  // that something is not offered.
  static Button* FindButton(const char* name) {
    auto* go = GameObject::Find(name);
    return go ? go->GetComponent<Button>() : nullptr;
  }
  // An object counts only if its parents are active too, so a tile inside a hidden grid is not
  // active; a missing one gives false.
  static bool Active(const char* name) {
    auto* go = GameObject::Find(name);
    return go && go->activeInHierarchy();
  }
  bool SceneIs(const char* name) { return SceneManager::GetActiveScene()->name() == name; }
  // Taps a category and waits for its grid.
  void OpenCategory(const char* category) {
    // A failed ASSERT leaves just this helper, not the test that called it.
    ASSERT_NE(FindButton(category), nullptr);
    FindButton(category)->Press();
    // "Panel" holds the categories, so its disappearance together with touch being back means the
    // grid has taken over.
    ASSERT_TRUE(h.StepUntil([] { return !Active("Panel") && CanvasPanelsManager::IsTouchEnabled(); }));
    // Gives the tiles time to settle, so that a later check finds them at their full scale of 1.
    h.Advance(1.5);
  }

  test::Harness h;
  std::string oldAssets_;
};

TEST_F(ShellScenes, RateButtonNeedsMoreThanThreeFinishedSequencesAndNoRating) {
  struct Case {
    int completed;
    bool rated, shown;
  } cases[] = {{0, false, false}, {3, false, false}, {4, false, true}, {9, true, false}};
  // The limit is strict: 3 finished sequences do not show the button and 4 do. A rating hides it
  // even at 9.
  for (auto c : cases) {
    SCOPED_TRACE(c.completed);
    // Stored values would otherwise carry over between cases and between this test and others.
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetInt("TotalGameSequenceCompleted", c.completed);
    if (c.rated) PlayerPrefs::SetInt("Rated", 1);
    EXPECT_EQ(HomeSceneManager::ShouldShowRateButton(), c.shown);
    ASSERT_TRUE(Load("HomeScene"));
    auto* manager = GameObject::Find("Canvas")->GetComponent<HomeSceneManager>();
    ASSERT_NE(manager, nullptr);
    // The rule is checked twice: once as a plain function above, and here as the state it leaves
    // the real button in.
    EXPECT_EQ(manager->_rateUsButton->gameObject()->activeSelf(), c.shown);
  }
}

TEST_F(ShellScenes, SettingsEventIsSentAtThePressWhateverTheGate) {
  ASSERT_TRUE(Load("HomeScene"));
  FindButton("SettingsButton")->Press();
  EXPECT_TRUE(Sent("setting_button_clicked"));
  // Nobody answers the gate: the settings stay closed, the event stays sent.
  h.Advance(2);
  EXPECT_TRUE(Sent("setting_button_clicked"));
  auto all = Events();
  // The list may hold the event as sent or as queued, and the count makes sure it is there once in
  // total.
  EXPECT_EQ(std::count(all.begin(), all.end(), "setting_button_clicked"), 1);
}

TEST_F(ShellScenes, PlayBlocksTouchAtOnceAndAsksForTheSelectionASecondLater) {
  ASSERT_TRUE(Load("HomeScene"));
  auto* play = GameObject::Find("PlayButton")->GetComponent<HomeSceneManager::Tappable>();
  int raised = 0;
  GameObject::Find("Canvas")->GetComponent<HomeSceneManager>()->OnPlayButtonClick.AddListener([&] { ++raised; });
  // The tap is delivered straight to the component, so the listener, the touch block and the event
  // can be checked before a single frame has run.
  play->OnPointerClick(nullptr);
  EXPECT_EQ(raised, 1);
  EXPECT_FALSE(CanvasPanelsManager::IsTouchEnabled());
  EXPECT_TRUE(Sent("play_button_clicked"));
  // At 0.9 s the wait of one second is not over, so the home scene must still be there.
  h.Advance(0.9);
  EXPECT_TRUE(SceneIs("HomeScene"));
  ASSERT_TRUE(h.StepUntil([&] { return SceneIs("SelectionScene"); }));
}

// The flag is a one-time message between scenes: loading the selection raises it, and the next
// load of home uses it up. The first load here shows that home alone does not raise it.
TEST_F(ShellScenes, HomeSkipsItsIntroOnlyWhenComingBackFromTheSelection) {
  ASSERT_TRUE(Load("HomeScene"));
  EXPECT_FALSE(HomeSceneManager::isSelectionScreenOpened);
  ASSERT_TRUE(Load("SelectionScene"));
  EXPECT_TRUE(HomeSceneManager::isSelectionScreenOpened);
  ASSERT_TRUE(Load("HomeScene"));
  // The wake step played the idle state and cleared the flag: the next visit plays the intro.
  EXPECT_FALSE(HomeSceneManager::isSelectionScreenOpened);
}

TEST_F(ShellScenes, CategoryShowsOnlyItsGamesBackShowsCategoriesThenGoesHome) {
  ASSERT_TRUE(Load("SelectionScene"));
  EXPECT_TRUE(Active("Panel"));
  OpenCategory("PizzaGames");
  // The category hides the tiles of other games rather than changing the catalogue, so Cake is
  // checked as not active.
  EXPECT_TRUE(Active("PizzaOne"));
  EXPECT_TRUE(Active("PizzaTwo"));
  EXPECT_FALSE(Active("Cake"));
  EXPECT_TRUE(h.LogContains("Current category PizzaGames"));
  EXPECT_NEAR(GameObject::Find("PizzaOne")->transform()->localScale().x, 1.0f, 1e-4);
  EXPECT_EQ(CategorySelectionHandler::GetSelectedGameType(), S::CookingEnums::GameType::PizzaGames);

  FindButton("BackButton")->Press();
  ASSERT_TRUE(h.StepUntil([] { return Active("Panel") && CanvasPanelsManager::IsTouchEnabled(); }));
  EXPECT_TRUE(SceneIs("SelectionScene"));
  // Going from the grid to the categories stays inside the scene and is not reported; the event
  // belongs to leaving the scene.
  EXPECT_FALSE(Sent("back_button"));
  h.Advance(1);

  FindButton("BackButton")->Press();
  EXPECT_TRUE(Sent("back_button"));
  // The flag gathers matches from both event lists, because the event may be sent or still queued.
  // The value is a variant, so get_if gives null for one that is not a string, and that is tested
  // before it is read.
  bool fromSelection = false;
  auto check = [&](const std::string& name, const sdk::Parameter& p) {
    auto* v = std::get_if<std::string>(&p.value);
    fromSelection |= name == "back_button" && p.name == "from_screen" && v && *v == "selection_screen";
  };
  for (auto& e : sdk::Local<sdk::LocalAnalytics>().events())
    for (auto& p : e.params) check(e.name, p);
  for (auto& e : game::AnalyticsHandler::EventQueue())
    for (auto& p : e.Parameters) check(e.EventName, p);
  EXPECT_TRUE(fromSelection);
  // Leaving from the categories must drop the open category, or the next visit would start in its
  // grid.
  EXPECT_FALSE(CategorySelectionHandler::isSubCategoryLoaded);
  ASSERT_TRUE(h.StepUntil([&] { return SceneIs("HomeScene"); }));
}

// Only categories with a game are offered, and the grid keeps the catalogue's order whatever
// positions a remote list gives.
TEST_F(ShellScenes, OnlyCategoriesWithGamesAreOfferedAndTheGridKeepsTheCatalogueOrder) {
  auto& all = S::GameDataManager::AllData();
  ASSERT_EQ(all.size(), 3u);
  // Sorting by position would put PizzaTwo, at 0, before PizzaOne, at 9. The catalogue has them
  // the other way round, so the two orders can be told apart.
  all[0]->PositionIndex = 9;  // PizzaOne
  all[1]->PositionIndex = 0;  // PizzaTwo
  ASSERT_TRUE(Load("SelectionScene"));
  for (const char* offered : {"PizzaGames", "Desserts"}) EXPECT_NE(FindButton(offered), nullptr) << offered;
  for (const char* empty : {"FastFood", "IceCream", "SpecialGames", "Recipe"})
    EXPECT_EQ(GameObject::Find(empty), nullptr) << empty << " has no game and no card";
  Transform* one = GameObject::Find("PizzaOne")->transform();
  Transform* two = GameObject::Find("PizzaTwo")->transform();
  // Sibling indexes can be compared only under the same parent, so this is settled first.
  ASSERT_EQ(one->parent(), two->parent());
  EXPECT_LT(one->GetSiblingIndex(), two->GetSiblingIndex());
}

// The chosen card grows and comes back before it shrinks away; back shows home on the categories
// and the way back on the grid.
TEST_F(ShellScenes, TheChosenCardPunchesThenShrinksAndBackShowsWhereItLeads) {
  ASSERT_TRUE(Load("SelectionScene"));
  auto* categories = FindObjectOfType<CategorySelectionHandler>();
  auto* back = GameObject::Find("BackButton")->GetComponent<Image>();
  ASSERT_NE(categories->_HomeSprite, nullptr);
  ASSERT_NE(categories->_BackSprite, nullptr);
  // If both sprites were the same, the comparisons below would pass whatever the button showed.
  EXPECT_NE(categories->_HomeSprite, categories->_BackSprite);
  EXPECT_EQ(back->sprite, categories->_HomeSprite);

  Transform* card = GameObject::Find("PizzaGames")->transform();
  FindButton("PizzaGames")->Press();
  std::vector<float> scales;
  // Samples the card's scale over 40 frames, about 0.67 s, which has to cover both the growth and
  // the shrinking.
  for (int i = 0; i < 40; ++i) {
    h.Advance(1.0 / 60);
    scales.push_back(card->localScale().x);
  }
  // max_element gives the first of equal peaks, so the range before it is the way up. There the
  // scale may not fall below 0.999, which would mean that the shrinking started too early.
  const auto peak = std::max_element(scales.begin(), scales.end());
  EXPECT_GT(*peak, 1.07f) << "the punch is seen whole";
  EXPECT_TRUE(std::all_of(scales.begin(), peak, [](float v) { return v >= 0.999f; })) << "no shrink before the punch";
  // The last sample is at the end of the 0.67 s, so the card must be nearly gone by then.
  EXPECT_LT(scales.back(), 0.05f) << "then the card shrinks away";
  ASSERT_TRUE(h.StepUntil([] { return !Active("Panel") && CanvasPanelsManager::IsTouchEnabled(); }));
  EXPECT_EQ(back->sprite, categories->_BackSprite);
  FindButton("BackButton")->Press();
  ASSERT_TRUE(h.StepUntil([] { return Active("Panel") && CanvasPanelsManager::IsTouchEnabled(); }));
  EXPECT_EQ(back->sprite, categories->_HomeSprite);
}

// The pop-up of new games waits for the grid's first swing, shows the games marked new, closes
// with its button, and comes once per run; its play button starts the game shown.
TEST_F(ShellScenes, TheNewGamesPopUpComesWhenTheFirstSwingEndsOncePerRun) {
  // Lets the swing play and the pop-up be due, and removes the stored count so that the check for
  // 1 below holds whatever ran before.
  game::ScrollViewAnimator::_animationShown = false;
  S::NewGamesPopupHandler::_popupShown = false;
  PlayerPrefs::DeleteKey(S::NewGamesPopupHandler::TOTAL_TIMES_SHOWN_KEY);
  // Load is not used here, because the first check must come while the swing is still going.
  ASSERT_TRUE(h.LoadScene("SelectionScene"));
  h.Advance(3);
  EXPECT_FALSE(Active("NewGamesPopup")) << "not while the grid swings";
  ASSERT_TRUE(h.StepUntil([] { return Active("NewGamesPopup"); }, 3.0));
  EXPECT_TRUE(Active("BannerPizzaTwo"));
  EXPECT_EQ(GameObject::Find("BannerPizzaOne"), nullptr) << "only games marked new are featured";
  EXPECT_EQ(PlayerPrefs::GetInt(S::NewGamesPopupHandler::TOTAL_TIMES_SHOWN_KEY, 0), 1);
  // The back key closes the pop-up and only the pop-up.
  test::Pointer(h).BackKey();
  EXPECT_FALSE(Active("NewGamesPopup"));
  h.Advance(1);
  EXPECT_TRUE(SceneIs("SelectionScene"));
  EXPECT_TRUE(Active("Panel"));

  // The static flag is still set from the first showing, and that is what keeps the pop-up away on
  // this load.
  ASSERT_TRUE(h.LoadScene("SelectionScene"));
  h.Advance(5);
  EXPECT_FALSE(Active("NewGamesPopup")) << "once per run";

  // Later runs: the swing is not shown again, the pop-up comes at once; its close button puts it
  // away, its play button starts its game.
  for (const char* button : {"CancelButton", "PlayNowButton"}) {
    SCOPED_TRACE(button);
    S::NewGamesPopupHandler::_popupShown = false;
    ASSERT_TRUE(h.LoadScene("SelectionScene"));
    ASSERT_TRUE(h.StepUntil([] { return Active("NewGamesPopup"); }, 1.0));
    ASSERT_TRUE(h.StepUntil([] { return CanvasPanelsManager::IsTouchEnabled(); }));
    h.Advance(0.5);
    FindButton(button)->Press();
    // The condition can fail only for the close button. The play button is judged by the selected
    // game instead.
    EXPECT_FALSE(Active("NewGamesPopup") && std::string(button) == "CancelButton");
  }
  ASSERT_NE(S::GameDataManager::SelectedGame(), nullptr);
  EXPECT_EQ(S::GameDataManager::SelectedGame()->Name, "PizzaTwo");
}

TEST_F(ShellScenes, ReturningFromAGameReopensTheSameCategory) {
  ASSERT_TRUE(Load("SelectionScene"));
  OpenCategory("Desserts");
  // A game reloads the scene; the categories never come back first.
  ASSERT_TRUE(h.LoadScene("SelectionScene"));
  // The categories have to be gone soon after the load without any tap, which shows that the
  // stored category opened the grid.
  EXPECT_TRUE(h.StepUntil([] { return !Active("Panel"); }, 1.0));
  ASSERT_TRUE(h.StepUntil([] { return CanvasPanelsManager::IsTouchEnabled(); }));
  h.Advance(1);
  EXPECT_TRUE(Active("Cake"));
  EXPECT_FALSE(Active("PizzaOne"));
  // One line comes from the tap and one from the reload, so the category was really opened again
  // and not just left on screen.
  EXPECT_EQ(h.LogCount("Current category Desserts"), 2);
}

TEST_F(ShellScenes, ThirdReturnShowsTheStarRatingAndResetsTheCounter) {
  using game::CookingScripts::PopUps::RateUsPopUp;
  // The game scene is what normally raises this counter; setting it by hand spares the test from
  // playing games.
  RateUsPopUp::RateUsCounter = 2;
  ASSERT_TRUE(h.LoadScene("SelectionScene"));
  // A count of 2 is left as it is, so the returns add up until the third.
  EXPECT_EQ(RateUsPopUp::RateUsCounter, 2);
  EXPECT_FALSE(game::CookingScripts::PopUps::PopUpsManager::ShowingRateUsPopUp);
  // Back from a game into a category: the prompt comes over the grid, and the back key closes
  // the prompt before it moves the screen behind it.
  ASSERT_TRUE(Load("SelectionScene"));
  OpenCategory("Desserts");
  RateUsPopUp::RateUsCounter = 3;
  ASSERT_TRUE(h.LoadScene("SelectionScene"));
  // The reset happens during the load itself, so further returns start counting from zero.
  EXPECT_EQ(RateUsPopUp::RateUsCounter, 0);
  EXPECT_TRUE(game::CookingScripts::PopUps::PopUpsManager::ShowingRateUsPopUp);
  ASSERT_TRUE(h.StepUntil([] { return Active("Cake"); }, 3.0));
  ASSERT_TRUE(h.StepUntil([] { return CanvasPanelsManager::IsTouchEnabled(); }));
  h.Advance(1);
  auto* prompt = FindObjectOfType<RateUsPopUp>();
  ASSERT_NE(prompt, nullptr);
  ASSERT_TRUE(prompt->panelActive());
  test::Pointer(h).BackKey();
  // One press must reach the prompt alone. If it went on to the screen behind, the grid would be
  // replaced by the categories, which the two checks below rule out.
  ASSERT_TRUE(h.StepUntil([&] { return !prompt->panelActive(); }, 3.0));
  h.Advance(1);
  EXPECT_TRUE(Active("Cake")) << "the grid stays behind the closed prompt";
  EXPECT_FALSE(Active("Panel"));
  test::Pointer(h).BackKey();
  EXPECT_TRUE(h.StepUntil([] { return Active("Panel"); }, 3.0)) << "the next press goes back to the categories";
  EXPECT_TRUE(SceneIs("SelectionScene"));
}

TEST_F(ShellScenes, ScrollStepStopsAtTheEnds) {
  ASSERT_TRUE(Load("SelectionScene"));
  auto* root = GameObject::Create("Scroller");
  auto* view = RectTransform::Create("View", GameObject::Find("Canvas")->transform());
  view->set_sizeDelta({300, 300});
  auto* content = RectTransform::Create("Tall", view->transform());
  // The content is 3000 high in a view of 300, so there are 2700 units to scroll. Position 0 is
  // the bottom and 1 the top.
  content->set_sizeDelta({300, 3000});
  auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
  scroll->content = content;
  scroll->movementType = ScrollRect::MovementType::Clamped;
  auto* by = root->AddComponent<game::ScrollByButton>();
  by->scrollRect = scroll;
  h.Step(2);
  // From 0.05 just 0.05 * 2700 = 135 units are left below, so the step has to be cut short and end
  // exactly at 0.
  scroll->set_verticalNormalizedPosition(0.05f);
  by->ScrollDown();
  h.Advance(0.5);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.0f, 1e-4);
  // The same distance is left at the top, where the step must end at 1 and not beyond it.
  scroll->set_verticalNormalizedPosition(0.95f);
  by->ScrollUp();
  h.Advance(0.5);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-4);
}
}  // namespace
