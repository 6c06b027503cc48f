/*
 * Loads the splash scene with four versions of app_settings.json and compares the resulting
 * Screen::safeArea() with the expected rectangle, together with the log message that a rejected
 * value gives.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/render/screen.h"
#include "engine/testing/harness.h"
#include "scenes/scenes.h"

using namespace engine;

namespace {

// The first scene takes the safe area from the app settings; without one it is the window.
TEST(SafeAreaSetting, TheFirstSceneInjectsTheConfiguredNotchElseKeepsTheWholeWindow) {
  struct Case {
    const char* text;
    Rect expected;
    const char* logged;
  };
  // A list of three numbers and a rectangle of zero width are both rejected, which leaves the full
  // 1280 by 720 window.
  for (auto c : std::vector<Case>{{nullptr, {0, 0, 1280, 720}, nullptr},
                                  {R"({"safeArea": [80, 0, 1200, 720]})", {80, 0, 1200, 720}, nullptr},
                                  {R"({"safeArea": [80, 0, 1200]})", {0, 0, 1280, 720}, "safeArea needs"},
                                  {R"({"safeArea": [0, 0, 0, 720]})", {0, 0, 1280, 720}, "safeArea needs"}}) {
    test::Harness h;
    Screen::SetResolution(1280, 720);
    // The settings must be on disk before the scene loads; a null text writes no file.
    if (c.text) std::ofstream(h.dataDir() / "app_settings.json") << c.text;
    scenes::RegisterAll();
    ASSERT_TRUE(h.LoadScene("SplashScene"));
    EXPECT_EQ(Screen::safeArea(), c.expected) << (c.text ? c.text : "no file");
    if (c.logged) EXPECT_EQ(h.LogCount(c.logged), 1) << c.text;
  }
}

}  // namespace
