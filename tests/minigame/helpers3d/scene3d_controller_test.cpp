// The frame of the stand-alone 3D scenes: what the start asks of the shell, the analytics of
// leaving by back or by finishing, in the scene's order, and leaving only once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "minigame/ShellHooks.h"
#include "minigame/helpers3d/Scene3DController.h"
#include "services/analytics/AnalyticsHandler.h"
#include "engine/testing/harness.h"
#include "engine/ui/rect_transform.h"

using namespace engine;
using game::ShellHooks;
using game::MavoCore3d::Scene3DController;
namespace AH = game::AnalyticsHandler;

namespace {

// The flag handed to the base picks the order of the two analytics events on leaving by back: true
// sends time_spent before back_button, false, as in BackFirst, sends them the other way round.
class TimeFirst : public Scene3DController {
 public:
  TimeFirst() : Scene3DController(true) {}
};
class BackFirst : public Scene3DController {
 public:
  BackFirst() : Scene3DController(false) {}
};

// Hooks that record what the scene asked of the shell; emptied again at the end.
struct Shell {
  // The hooks and the event queue are shared by the whole process, so the queue is emptied here as
  // well as at the end: events left by an earlier scene would break the exact name lists compared
  // below.
  Shell() {
    ShellHooks::ShowBannerAd = [this](bool show) { banners += show ? 1 : 0; };
    ShellHooks::RegisterBackAction = [this](Action a) { backActions.push_back(std::move(a)); };
    // The ad flag is folded into the recorded text, so one comparison checks the scene, the ad and
    // the number of switches.
    ShellHooks::SwitchScene = [this](const std::string& scene, bool ad) { switches.push_back(scene + (ad ? "+ad" : "")); };
    ShellHooks::SelectedGameName = [] { return std::string("Popcorn3D"); };
    ShellHooks::CountGameForRating = [this] { ++rated; };
    AH::EventQueue().clear();
  }
  // The lambdas hold this object's address, so they must be gone before it is: a hook called later
  // would write into a dead Shell.
  ~Shell() {
    ShellHooks::ShowBannerAd = nullptr;
    ShellHooks::RegisterBackAction = nullptr;
    ShellHooks::SwitchScene = nullptr;
    ShellHooks::SelectedGameName = nullptr;
    ShellHooks::CountGameForRating = nullptr;
    AH::EventQueue().clear();
  }
  static std::vector<std::string> Names() {
    std::vector<std::string> n;
    for (const auto& e : AH::EventQueue()) n.push_back(e.EventName);
    return n;
  }
  int banners = 0, rated = 0;
  std::vector<Action> backActions;
  std::vector<std::string> switches;
};

// Builds the scene a controller needs. Its fields are filled in after AddComponent, which works
// because the build scope holds back the wake until the function returns.
template <class C>
C* Make(GameObject** back, RectTransform** buttons) {
  BuildScope build;
  auto* canvas = GameObject::Create("Buttons");
  *buttons = canvas->AddComponent<RectTransform>();
  (*buttons)->set_offsetMax({12, 0});
  *back = GameObject::Create("BackButton");
  (*back)->SetActive(false);
  auto* c = GameObject::Create("Manager")->AddComponent<C>();
  c->_backButton = *back;
  c->UIButtonParent = *buttons;
  return c;
}

TEST(Scene3DController, TheStartMakesRoomForTheBannerAndTheBackKeyLeavesOnce) {
  test::Harness h;
  Shell shell;
  GameObject* back = nullptr;
  RectTransform* buttons = nullptr;
  auto* c = Make<TimeFirst>(&back, &buttons);
  h.Step();
  EXPECT_EQ(shell.banners, 1);
  // Only the top edge moves, from 0 down to -75; the 12 set in Make shows that x is kept.
  EXPECT_EQ(buttons->offsetMax(), Vector2(12, -75));
  EXPECT_TRUE(back->activeSelf());
  EXPECT_EQ(shell.rated, 1);
  ASSERT_EQ(shell.backActions.size(), 1u);

  h.Advance(40);
  // Three ways out in a row: the registered back action leaves first, and the other two must add
  // neither an event nor a switch.
  shell.backActions[0]();
  c->OnBackButtonPressed();  // a tap during the switch
  c->GoBack();
  EXPECT_EQ(Shell::Names(), (std::vector<std::string>{"time_spent", "back_button"}));
  const auto& time = AH::EventQueue()[0].Parameters;
  ASSERT_EQ(time.size(), 1u);
  // Here the time group is the parameter's name and the game its value; on completion the group is
  // the value of time_taken instead.
  EXPECT_EQ(time[0].name, AH::GetTimeGroups(40.0f));
  EXPECT_EQ(std::get<std::string>(time[0].value), "Popcorn3D");
  const auto& from = AH::EventQueue()[1].Parameters;
  ASSERT_EQ(from.size(), 1u);
  EXPECT_EQ(from[0].name, "from_screen");
  EXPECT_EQ(std::get<std::string>(from[0].value), "3D_screen");
  EXPECT_EQ(shell.switches, (std::vector<std::string>{"SelectionScene+ad"}));
}

TEST(Scene3DController, TheOtherOrderAndTheCompletion) {
  test::Harness h;
  {
    // This shell needs its own block: its destructor clears the hooks, so it must run before the
    // next Shell sets them.
    Shell shell;
    GameObject* back = nullptr;
    RectTransform* buttons = nullptr;
    auto* c = Make<BackFirst>(&back, &buttons);
    h.Step();
    c->HideBackButton(true);
    EXPECT_FALSE(back->activeSelf());
    // Hiding the button does not block the handler, which still leaves and reports.
    c->OnBackButtonPressed();
    EXPECT_EQ(Shell::Names(), (std::vector<std::string>{"back_button", "time_spent"}));
  }
  Shell shell;
  GameObject* back = nullptr;
  RectTransform* buttons = nullptr;
  auto* c = Make<BackFirst>(&back, &buttons);
  h.Step();
  h.Advance(75);
  // GoBack as the first way out means the game was finished: one completion event replaces the
  // back pair, and the second call adds nothing.
  c->GoBack();
  c->GoBack();
  ASSERT_EQ(Shell::Names(), (std::vector<std::string>{"game_sequence_completed"}));
  const auto& p = AH::EventQueue()[0].Parameters;
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0].name, "time_taken");
  EXPECT_EQ(std::get<std::string>(p[0].value), AH::GetTimeGroups(75.0f));
  EXPECT_EQ(p[1].name, "sequence_name");
  EXPECT_EQ(std::get<std::string>(p[1].value), "Popcorn3D");
  EXPECT_EQ(shell.switches, (std::vector<std::string>{"SelectionScene+ad"}));
}

}  // namespace
