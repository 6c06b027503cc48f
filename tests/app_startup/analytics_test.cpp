#include <gtest/gtest.h>

#include <fstream>

#include "services/initializer/modules/FirebaseModuleInitializer.h"
#include "services/analytics/AnalyticsHandler.h"
#include "services/analytics/AppUsageDataHandler.h"
#include "engine/sdk/sdk.h"
#include "engine/testing/harness.h"

using namespace engine;
using game::AppUsageDataHandler;
using game::ZizuVazUdivaz::Initializer::Modules::FirebaseModuleInitializer;
namespace AH = game::AnalyticsHandler;

namespace {
// Reduces the recorded events to their names in arrival order, so a single comparison checks both
// content and sequence.
std::vector<std::string> Names() {
  std::vector<std::string> out;
  for (auto& e : sdk::Local<sdk::LocalAnalytics>().events()) out.push_back(e.name);
  return out;
}
// Returns a pointer into the event's own parameter list, or null if the name is absent. It is
// usable only while that event stays where it is, so no events should be logged between the lookup
// and the use.
const sdk::Parameter* Param(const sdk::LocalAnalytics::Event& e, const std::string& name) {
  for (auto& p : e.params)
    if (p.name == name) return &p;
  return nullptr;
}
}  // namespace

TEST(AnalyticsSink, EventsWaitForTheModuleThenGoOutInOrderWithUserType) {
  test::Harness h;
  AH::LogEvent("play_button_clicked");
  AH::LogEvent("back_button", {sdk::Parameter("from_screen", "game_screen")});
  EXPECT_TRUE(Names().empty());
  EXPECT_EQ(AH::EventQueue().size(), 2u);
  auto* module = GameObject::Create("Firebase")->AddComponent<FirebaseModuleInitializer>();
  bool succeeded = false;
  module->Initialize([&] { succeeded = true; }, [] {});
  // Four simulated seconds leave room for the roughly three seconds the module may take to report
  // success after the SDK is ready.
  h.Advance(4);
  EXPECT_TRUE(succeeded) << "success at most about 3 s after the SDK was ready";
  EXPECT_TRUE(AH::EventQueue().empty());
  AH::LogEvent("setting_button_clicked");
  // This has to be a fatal assertion, because events()[1] is read below without a size check.
  ASSERT_EQ(Names(), (std::vector<std::string>{"play_button_clicked", "back_button", "setting_button_clicked"}));
  for (auto& e : sdk::Local<sdk::LocalAnalytics>().events()) {
    auto* ut = Param(e, "user_type");
    ASSERT_NE(ut, nullptr);
    EXPECT_EQ(std::get<std::string>(ut->value), "Free User");
  }
  EXPECT_EQ(std::get<std::string>(Param(sdk::Local<sdk::LocalAnalytics>().events()[1], "from_screen")->value),
            "game_screen");
  std::ifstream file(sdk::LocalAnalytics::FilePath());
  std::string line;
  int lines = 0;
  while (std::getline(file, line)) ++lines;
  // The sink also writes one line per event to a file, so two queued events and one sent directly
  // give three lines.
  EXPECT_EQ(lines, 3);
}

TEST(AnalyticsSink, AFailedDependencyCheckKeepsEverythingQueued) {
  test::Harness h;
  sdk::Local<sdk::LocalAnalytics>().config().dependencyStatus = sdk::DependencyStatus::UnavailableMissing;
  auto* module = GameObject::Create("Firebase")->AddComponent<FirebaseModuleInitializer>();
  bool failed = false;
  module->Initialize([] {}, [&] { failed = true; });
  // Logged after initialization was requested but before a frame has run. Since the dependency
  // check then fails, the event must remain queued and not be dropped.
  AH::LogEvent("time_spent");
  h.Advance(1);
  EXPECT_TRUE(failed);
  EXPECT_TRUE(h.LogContains(
      "Firebase failed to initialize. Reason: Could not resolve all Firebase dependencies: UnavailableMissing"));
  EXPECT_EQ(AH::EventQueue().size(), 1u);
}

TEST(AnalyticsText, GroupsAndCleaning) {
  struct G {
    float t;
    const char* group;
  };
  // Times are in seconds and each lower bound belongs to its group: 299.9 is still min_1_5, while
  // 300 starts min_5_10. NAN compares false with any bound and is expected in the open-ended last
  // group.
  for (auto g : std::vector<G>{{0, "min_0_1"}, {59.9f, "min_0_1"}, {299.9f, "min_1_5"}, {300, "min_5_10"},
                               {899, "min_10_15"}, {1799, "min_25_30"}, {1800, "min_30_above"}, {NAN, "min_30_above"}})
    EXPECT_EQ(AH::GetTimeGroups(g.t), g.group) << g.t;
  struct S {
    int t;
    const char* group;
  };
  // Session groups use other bounds than the groups above but the same rule at the edges: 59 stays
  // in the first group and 60 opens the next.
  for (auto s : std::vector<S>{{59, "0-60 seconds"}, {60, "1-5 minutes"}, {899, "5-15 minutes"},
                               {2699, "35-45 minutes"}, {3599, "45-60 minutes"}, {3600, "60+ minutes"}})
    EXPECT_EQ(AppUsageDataHandler::SessionGroupOf(s.t), s.group) << s.t;
  EXPECT_EQ(AH::RemoveTemplateAndCloneText("PizzaGame.prefab(Clone)"), "PizzaGame");
  EXPECT_EQ(AH::RemoveTemplateAndCloneText("Games/Pie/Steps"), "GamesPieSteps");
}

TEST(AppUsage, OpensCountedAcrossRunsAndSessionFigures) {
  std::filesystem::path keep = test::MakeTempDir("usage");
  auto run = [&](const std::function<void(test::Harness&)>& body) {
    test::Harness h;
    // Both runs point at the same folder, which is what lets the second one see the open counter
    // left by the first.
    Application::SetPersistentDataPath(keep.string());
    auto* module = GameObject::Create("Firebase")->AddComponent<FirebaseModuleInitializer>();
    // Setting the flag directly skips the SDK start-up, so events go out without waiting for the
    // module.
    module->set_IsInitialized(true);
    GameObject::Create("AppUsage")->AddComponent<AppUsageDataHandler>();
    h.Step();
    body(h);
    // The next run starts with a new harness, so the counters must be written to disk before this
    // one ends.
    PlayerPrefs::Save();
  };
  run([](test::Harness&) {
    EXPECT_EQ(Names(), (std::vector<std::string>{"first_app_open"}));
    EXPECT_EQ(PlayerPrefs::GetInt("AppOpenCounter"), 1);
  });
  run([](test::Harness& h) {
    // Held by reference, so events logged later in this run show up through it, such as the pause
    // event read as events[1].
    auto& events = sdk::Local<sdk::LocalAnalytics>().events();
    ASSERT_EQ(Names(), (std::vector<std::string>{"app_open"}));
    EXPECT_EQ(std::get<int64_t>(Param(events[0], "app_open_counter")->value), 2);
    EXPECT_EQ(std::get<std::string>(Param(events[0], "app_version")->value), "6.5.5");
    // Average 50 over 4 opens and a pause at 150 s keeps the average at 50.
    PlayerPrefs::SetInt("AppOpenCounter", 4);
    PlayerPrefs::SetFloat("AveragePlayTimeInSeconds", 50);
    // Some time has already passed in the first step, so only the remainder is added and the pause
    // falls at 150 s on the clock.
    h.Advance(150 - Time::time());
    Application::SendPause(true);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("AveragePlayTimeInSeconds"), 50);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("HighestPlayTimeInSeconds"), 150);
    Application::SendPause(false);
    Application::SendQuit();
    auto names = Names();
    // The first name is the app_open event already checked above, so the comparison starts with
    // what pause, resume and quit produced.
    std::vector<std::string> tail(names.begin() + 1, names.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"app_paused", "game_length", "app_resumed", "game_length", "app_quit",
                                              "game_length"}));
    auto& paused = events[1];
    EXPECT_EQ(std::get<std::string>(Param(paused, "session_time_group")->value), "1-5 minutes");
    EXPECT_DOUBLE_EQ(std::get<double>(Param(paused, "highest_play_duration")->value), 150.0);
  });
  std::filesystem::remove_all(keep);
}
