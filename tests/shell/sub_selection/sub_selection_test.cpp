// The sub-selection screen: loaded from the label assets, its buttons bound by their names.
#include <gtest/gtest.h>

#include "shell/sub_selection/SubSelectionScene.h"
#include "engine/input/test_pointer.h"
#include "engine/script/finder.h"
#include "engine/sdk/sdk.h"
#include "engine/testing/harness.h"
#include "scenes/scenes.h"

using namespace engine;
using game::MainApp::Scripts::SubSelectionScene::SubSelectionButton;
namespace Preference = game::SubSelectionScenePreference;

namespace {

class SubSelection : public ::testing::Test {
 protected:
  void SetUp() override {
    scenes::RegisterAll();
    ASSERT_TRUE(h.LoadScene("SplashScene"));
    h.Advance(3.5);  // the analytics module is up: events are sent, not queued
    ASSERT_TRUE(h.LoadScene("SubSelectionScene"));
  }
  void Tap(const char* name) {
    auto found = script::FindVisible(name);
    ASSERT_FALSE(found.empty()) << name;
    GameObject* g = found.front();
    Vector2 at;
    ASSERT_TRUE(script::TouchPoint(g, at));
    pointer.Tap(at);
    h.Step();
  }
  const std::vector<sdk::LocalAnalytics::Event>& Events() { return sdk::Local<sdk::LocalAnalytics>().events(); }
  std::string LastParam(const std::string& name) {
    for (auto& p : Events().back().params)
      if (p.name == name) return std::get<std::string>(p.value);
    return {};
  }
  test::Harness h;
  test::Pointer pointer{h};
};

TEST_F(SubSelection, ATapRecordsTheCardsNameAndOwnIndexAndReportsIt) {
  h.Advance(1.0);
  ASSERT_EQ(FindObjectsOfType<SubSelectionButton>().size(), 4u);
  Tap("CherryPie ~ 1");
  EXPECT_EQ(Events().back().name, "sub_category_selected");
  EXPECT_EQ(LastParam("sub_category_name"), "CherryPie");
  EXPECT_EQ(Preference::GameData.gameTemplateName, "CherryPie");
  EXPECT_EQ(Preference::GameIndex, 1);
  Tap("Donut ~ 3");
  EXPECT_EQ(Preference::GameData.gameTemplateName, "Donut");
  EXPECT_EQ(Preference::GameIndex, 3);

  Tap("BackButton");
  EXPECT_EQ(Events().back().name, "back_button");
  EXPECT_EQ(LastParam("from_screen"), "sub_selection_screen");
}

TEST_F(SubSelection, ANameWithoutANumberAfterTheMarkStopsTheBindingThere) {
  // Standing before the loaded screen: the plain one is bound, the broken one stops the rest.
  for (const char* name : {"Plain", "Broken ~ two"}) {
    auto* rt = RectTransform::Create(name);
    rt->gameObject()->AddComponent<Button>();
    rt->gameObject()->AddComponent<SubSelectionButton>();
  }
  h.ClearLog();
  h.Advance(1.0);
  EXPECT_EQ(h.LogCount("no number after"), 1);
  auto buttons = FindObjectsOfType<SubSelectionButton>();
  ASSERT_EQ(buttons.size(), 6u);
  Preference::GameIndex = -1;
  buttons[0]->buttonReference->onClick.Invoke();
  EXPECT_EQ(Preference::GameData.gameTemplateName, "Plain");
  EXPECT_EQ(Preference::GameIndex, 0) << "the automatic index";
  size_t sent = Events().size();
  for (size_t i = 1; i < buttons.size(); ++i) buttons[i]->buttonReference->onClick.Invoke();
  EXPECT_EQ(Events().size(), sent) << "nothing after the broken name is bound";
}

}  // namespace

TEST_F(SubSelection, AScreenLeftBeforeItsLoadAnswersIsNotBuiltAndNothingOfItIsTouched) {
  // The handler's set-up has asked for the screen; the handler goes before the asset answers,
  // and its set-up routine with it.
  h.Step();
  ASSERT_TRUE(FindObjectsOfType<SubSelectionButton>().empty()) << "the asset has not answered yet";
  auto handlers = FindObjectsOfType<game::MavoBase::MainApp::SubSelectionSceneHandler>();
  ASSERT_EQ(handlers.size(), 1u);
  DestroyImmediate(handlers.front()->gameObject());
  h.Advance(1.0);  // the load answers now
  EXPECT_TRUE(FindObjectsOfType<SubSelectionButton>().empty());
}
