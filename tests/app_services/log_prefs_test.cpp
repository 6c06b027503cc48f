/*
 * Checks the prefix that console log lines carry and the on/off switches kept in the preference
 * store. Each test builds a harness first, since it captures the log lines that are then searched.
 * The log test also flips the global debug-build flag, which decides whether lines marked as
 * debug-only are printed.
 */
#include <gtest/gtest.h>

#include "services/core/Log.h"
#include "services/core/PlayerPrefsHandler.h"
#include "engine/testing/harness.h"

using namespace engine;

TEST(Log, FormatFileNameAndDebugFlag) {
  test::Harness h;
  struct Case {
    std::string path;
    std::string expected;
  };
  for (auto& c : std::vector<Case>{{"C:\\Game\\Scripts\\AdsHandler.cs", "[AdsHandler.cs : 12] hello"},
                                   {"/src/ads/AdsHandler.cpp", "[AdsHandler.cpp : 12] hello"},
                                   {"NoFolder.cs", "[NoFolder.cs : 12] hello"}}) {
    h.ClearLog();
    game::Log::ToConsole("hello", false, c.path, 12);
    EXPECT_TRUE(h.LogContains(c.expected)) << c.path;
  }
  log::SetDebugBuild(false);
  h.ClearLog();
  game::Log::ToConsole("debug only", true, "a.cs", 1);
  game::Log::ToConsole("always", false, "a.cs", 2);
  EXPECT_FALSE(h.LogContains("debug only"));
  EXPECT_TRUE(h.LogContains("always"));
  log::SetDebugBuild(true);
  game::Log::ToConsole("debug only", true, "a.cs", 3);
  EXPECT_TRUE(h.LogContains("[a.cs : 3] debug only"));
  // With no path or line passed, the prefix names the calling source file, so renaming this file
  // breaks the expectation.
  game::Log::ToConsole("here");
  EXPECT_TRUE(h.LogContains("[log_prefs_test.cpp : "));
}

TEST(PlayerPrefsHandler, SwitchesStartOnAndAreSavedAtOnce) {
  test::Harness h;
  EXPECT_TRUE(game::PlayerPrefsHandler::GetStatus(game::PrefsAttribute::MusicStatus));
  EXPECT_EQ(PlayerPrefs::GetInt("music"), 1);
  EXPECT_FALSE(PlayerPrefs::dirty()) << "saved when created";
  game::PlayerPrefsHandler::SetPrefValue(game::PrefsAttribute::SoundsStatus, false);
  EXPECT_FALSE(PlayerPrefs::dirty());
  // Reading after a reload shows that the false value came back from the saved store, while the
  // untouched music switch stays on.
  PlayerPrefs::Reload();
  EXPECT_FALSE(game::PlayerPrefsHandler::GetStatus(game::PrefsAttribute::SoundsStatus));
  EXPECT_TRUE(game::PlayerPrefsHandler::GetStatus(game::PrefsAttribute::MusicStatus));
}
