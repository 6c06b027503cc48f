/*
 * Plays the splash screen in a stepped harness and checks when it stores its launch key, when the
 * skip button comes up and which scene follows. Each test puts the stored keys, the connection
 * state and the video name in place before calling Start, which loads the scene and sets the zero
 * point for Since. After that the tests step the harness until a condition holds, then compare the
 * elapsed time. Two parameterised suites vary the stored launch state and a video that cannot be
 * found.
 */
#include <gtest/gtest.h>

#include "shell/scenes/SplashScene.h"
#include "shell/scenes/SplashSceneManager.h"
#include "shell/scenes/CategorySelectionHandler.h"
#include "services/core/PlayerPrefsManager.h"
#include "services/initializer/modules/InternetConnectivityInitializer.h"
#include "shell/navigation/Transitions.h"
#include "engine/testing/harness.h"
#include "scenes/scenes.h"

using namespace engine;
using game::MavoBase::MainApp::SplashSceneManager;
namespace Prefs = game::PlayerPrefsManager;
namespace M = game::ZizuVazUdivaz::Initializer::Modules;

namespace {
// At namespace scope because the scene's builder captures nothing and has to read the test's
// choice from here. Empty keeps the manager's own video; another name counts only when set before
// Start, as the builder runs at the load.
std::string videoName;

// The splash's own objects and the scene switcher, with the app's real home and more-apps
// scenes to hand over to; the connection state is the test's.
class Splash : public ::testing::Test {
 protected:
  void SetUp() override {
    scenes::RegisterAll();
    SceneManager::RegisterScene("SplashUnderTest", 95, [](Scene&) {
      game::BuildScenesSwitcher();
      auto* manager = game::MavoBase::MainApp::BuildSplashScreen();
      if (!videoName.empty()) manager->_videoName = videoName;
    });
    videoName.clear();
    M::InternetConnectivityInitializer::HasInternet = true;
  }
  // HasInternet is static and outlives the fixture, so the offline case must not leave it false
  // for the next test.
  void TearDown() override { M::InternetConnectivityInitializer::HasInternet = true; }

  // The clock is read after the load, so Since leaves out the time spent loading. The pointers
  // belong to the loaded scene's objects, not to the fixture.
  void Start() {
    ASSERT_TRUE(h.LoadScene("SplashUnderTest"));
    manager = FindObjectOfType<SplashSceneManager>();
    ASSERT_NE(manager, nullptr);
    started = Time::time();
    skip = manager->_splashSkipButton->gameObject();
  }
  double Since() const { return Time::time() - started; }
  std::string Active() const { return SceneManager::GetActiveScene() ? SceneManager::GetActiveScene()->name() : ""; }
  // Gives false when the time runs out. With no active scene Active returns an empty string, so a
  // moment between two scenes is a mismatch, not a null access.
  bool UntilScene(const std::string& name, double seconds = 15) {
    return h.StepUntil([&] { return Active() == name; }, seconds);
  }

  test::Harness h;
  SplashSceneManager* manager = nullptr;
  GameObject* skip = nullptr;
  double started = 0;
};
}  // namespace

// A grid left open when the app last ran is not where a new start opens the catalogue.
TEST_F(Splash, AStartForgetsTheCategoryGridThatWasOpen) {
  // Static, so it survives from scene to scene; setting it before the load stands for a value left
  // over from earlier play.
  game::CategorySelectionHandler::isSubCategoryLoaded = true;
  Start();
  h.Step();
  EXPECT_FALSE(game::CategorySelectionHandler::isSubCategoryLoaded);
}

TEST_F(Splash, FirstLaunchOffersNoSkipMarksTheSplashAtAboutSixSecondsAndEndsAtHome) {
  Start();
  bool skipSeen = false;
  // The button is looked at inside the condition, on each check, so one that showed briefly and
  // went again is still noticed.
  ASSERT_TRUE(h.StepUntil([&] {
    skipSeen = skipSeen || skip->activeSelf();
    return Prefs::HasFirstLaunchSplashSkipKey();
  }));
  EXPECT_NEAR(Since(), 6.0, 0.1);
  EXPECT_TRUE(h.LogContains("First Launch !, Skipping splash skip button"));
  EXPECT_EQ(Active(), "SplashUnderTest") << "the video is still playing";
  double length = manager->_videoPlayer->length();
  ASSERT_GT(length, 6.5) << "the packaged video must outlast the wait";

  ASSERT_TRUE(h.StepUntil([&] {
    skipSeen = skipSeen || (skip && skip->activeSelf());
    return manager && manager->switched();
  }));
  // Measured against the player's own length, so a different packaged video moves the expected
  // moment with it, as long as it lasts over 6.5 s.
  EXPECT_NEAR(Since(), length, 0.2) << "handed over at the video's end";
  EXPECT_FALSE(skipSeen);
  ASSERT_TRUE(UntilScene("HomeScene"));
  EXPECT_TRUE(h.StepUntil([] { return Prefs::HasFirstLaunchKey(); }, 0.5)) << "the home scene marks the first launch done";
}

namespace {
// One start with the splash key already stored. skipAt is in seconds after the load, and next is
// the scene a tap must lead to.
struct LaterLaunch {
  const char* name;
  bool homeReached;  // "FIRST_LAUNCH" stored before
  bool online;
  double skipAt;
  const char* next;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of its
// type; failures then print the case's name.
void PrintTo(const LaterLaunch& c, std::ostream* os) { *os << c.name; }
class SplashLater : public Splash, public ::testing::WithParamInterface<LaterLaunch> {};
}  // namespace

TEST_P(SplashLater, TheSkipButtonComesUpAndATapLeadsOnAtOnce) {
  const LaterLaunch& c = GetParam();
  Prefs::SetFirstLaunchSplashSkipKey();
  if (c.homeReached) Prefs::SetFirstLaunchKey();
  M::InternetConnectivityInitializer::HasInternet = c.online;
  Start();
  // activeInHierarchy also takes the parents into account, so the wait ends when the button can
  // really be seen.
  ASSERT_TRUE(h.StepUntil([&] { return skip->activeInHierarchy(); }));
  EXPECT_NEAR(Since(), c.skipAt, 0.1);
  EXPECT_FALSE(h.LogContains("First Launch !"));

  manager->_splashSkipButton->Press();
  EXPECT_TRUE(manager->switched());
  // No step lies between the press and these checks: the switch is marked and the button hidden
  // within the press itself.
  EXPECT_FALSE(skip->activeSelf());
  ASSERT_TRUE(UntilScene(c.next, 3));
  EXPECT_LT(Since(), 8.0) << "well before the video's end";
}

// Being offline brings the button at 1 s instead of 6. HomeNeverReached has the splash key but not
// the first-launch key, so its tap still leads to HomeScene.
INSTANTIATE_TEST_SUITE_P(Launches, SplashLater,
                         ::testing::Values(LaterLaunch{"Online", true, true, 6.0, "MoreAppsScene"},
                                           LaterLaunch{"Offline", true, false, 1.0, "MoreAppsScene"},
                                           LaterLaunch{"HomeNeverReached", false, true, 6.0, "HomeScene"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Splash, TheVideoEndAndASkipTapTogetherStartOneSwitch) {
  Prefs::SetFirstLaunchSplashSkipKey();
  Prefs::SetFirstLaunchKey();
  Start();
  int handedOver = 0;
  // Counts the hand-overs themselves; the log count at the end covers the loads, so a doubled
  // event and a doubled switch would each show up.
  manager->OnSplashVideoEnd.AddListener([&] { ++handedOver; });
  ASSERT_TRUE(h.StepUntil([&] { return skip->activeInHierarchy(); }));
  // The end arrives in the frame of the tap, before and after it.
  VideoPlayer* player = manager->_videoPlayer.get();
  player->loopPointReached.Invoke(player);
  manager->_splashSkipButton->Press();
  player->loopPointReached.Invoke(player);
  ASSERT_TRUE(UntilScene("MoreAppsScene", 3));
  // Leaves a second switch, had one been started, time to load its scene and write its log line
  // before the counts are read.
  h.Advance(1);
  EXPECT_EQ(handedOver, 1);
  EXPECT_EQ(h.LogCount("Scene : MoreAppsScene Loaded Successfully"), 1);
}

TEST_F(Splash, PausingAndLosingFocusKeepThePositionAndTheVideoGoesOnFromThere) {
  Prefs::SetFirstLaunchSplashSkipKey();
  Prefs::SetFirstLaunchKey();
  Start();
  h.Advance(2);
  VideoPlayer* player = manager->_videoPlayer.get();
  double at = player->time();
  ASSERT_GT(at, 1.5);
  // A desktop sends both when the window is minimised.
  Application::SendFocus(false);
  Application::SendPause(true);
  // The position is stored when focus or pause arrives; without it there would be nothing to
  // compare the resumed player with.
  EXPECT_NEAR(manager->_cuurentTime, at, 0.05);
  EXPECT_FALSE(player->isPlaying());
  h.Advance(10);
  EXPECT_EQ(Active(), "SplashUnderTest") << "nothing ends while paused";
  // Focus and pause are tracked apart: ending the pause alone does not restart the video, which
  // waits for focus too.
  Application::SendPause(false);
  EXPECT_FALSE(player->isPlaying()) << "still out of focus";
  Application::SendFocus(true);
  h.Step();
  EXPECT_TRUE(player->isPlaying());
  // Ten seconds went by while paused, yet the player stands near the old position: about 2 s, not
  // 12.
  EXPECT_NEAR(player->time(), at, 0.1);
  h.Advance(1);
  EXPECT_NEAR(player->time(), at + 1, 0.15);
}

namespace {
struct MissingVideo {
  const char* name;
  bool laterLaunch;
  const char* next;
};
void PrintTo(const MissingVideo& c, std::ostream* os) { *os << c.name; }
class SplashMissingVideo : public Splash, public ::testing::WithParamInterface<MissingVideo> {};
}  // namespace

TEST_P(SplashMissingVideo, TheSplashLeadsOnByItselfAfterTheWait) {
  const MissingVideo& c = GetParam();
  if (c.laterLaunch) {
    Prefs::SetFirstLaunchSplashSkipKey();
    Prefs::SetFirstLaunchKey();
  }
  videoName = "NoSuchSplash.mp4";
  Start();
  // A few frames for the player to report the failure, far short of the 6 s wait checked below.
  h.Step(3);
  EXPECT_TRUE(manager->videoFailed());
  EXPECT_FALSE(manager->_videoScreen->activeSelf()) << "the sunburst and logo show instead";
  ASSERT_TRUE(h.StepUntil([&] { return manager && manager->switched(); }));
  // Both launches wait the same 6 s, with no tap; the stored keys change only the scene that
  // follows.
  EXPECT_NEAR(Since(), 6.0, 0.1);
  EXPECT_TRUE(h.LogContains("Splash video could not be played"));
  ASSERT_TRUE(UntilScene(c.next, 3));
}

INSTANTIATE_TEST_SUITE_P(Launches, SplashMissingVideo,
                         ::testing::Values(MissingVideo{"First", false, "HomeScene"},
                                           MissingVideo{"Later", true, "MoreAppsScene"}),
                         [](const auto& info) { return std::string(info.param.name); });
