// The command line as a person meets it: what each argument does to the exit status and which
// stream says so.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/app/app_fixture.h"

using apptest::App;
using apptest::RunApp;

namespace {

// Counts newline characters, so a last line without its newline is not counted: "a\nb\n" gives 2
// and "a\nb" gives 1. The one-line and two-line checks below therefore also require that a message
// ends its line.
int Lines(const std::string& s) { return static_cast<int>(std::count(s.begin(), s.end(), '\n')); }

TEST_F(App, CommandLineTable) {
  // The temporary stream closes at the end of this statement, so the file is on disk before the
  // first run. The dataDirUnusable row asks for file/sub, which cannot be made because its parent
  // is a regular file.
  std::ofstream(Path("file")) << "not a folder";
  // The rows that pass this folder share it and run in table order, so a later row starts with
  // whatever an earlier one left there.
  const std::string data = Path("data");
  // One run of the app and what it must give. Aggregate initialisation fills the fields in this
  // order, so a new field belongs at the end with a default, or each row has to change.
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> env;
    int exit;
    std::string out;  // stdout holds this ("" : stdout is empty)
    std::string err;  // stderr holds this ("" : stderr is empty)
    // Text that stderr must not hold. Set together with an empty err, it also lifts the demand
    // that stderr is empty, so other log lines may appear.
    std::string errLacks = {};
  };
  // Shared by the rows that give --seconds a bad value. The whole argument has to be a number in
  // range: 5abc fails although it starts with one, and nan and inf fail although a float parser
  // would accept them.
  const std::string kSeconds = "--seconds takes a number of seconds from 0 to 86400";
  const std::string kNoDisplay = "error: no display: run with --headless, or set DISPLAY/WAYLAND_DISPLAY\n";
  // Expected texts are matched as parts of the stream, not as the whole of it. Some values sit
  // just past a limit: 18446744073709551616 is 2 to the power 64, one more than an unsigned 64-bit
  // seed can hold, and 90000 seconds is past the 86400 allowed. The secondsZero row shows that the
  // lower end, 0, is accepted.
  const Case cases[] = {
      {"version", {"--version"}, {}, 0, std::string("cooking ") + COOKING_VERSION + "\n", ""},
      {"help", {"--help"}, {}, 0, "COOKING_AUDIO_DEVICE=null", ""},
      {"unknown", {"--frobnicate"}, {}, 2, "", "cooking: unknown argument: --frobnicate\n"},
      {"secondsWord", {"--seconds", "abc"}, {}, 2, "", kSeconds},
      {"secondsTrailing", {"--seconds", "5abc"}, {}, 2, "", kSeconds},
      {"secondsNegative", {"--seconds", "-1"}, {}, 2, "", kSeconds},
      {"secondsNan", {"--seconds", "nan"}, {}, 2, "", kSeconds},
      {"secondsInf", {"--seconds", "inf"}, {}, 2, "", kSeconds},
      {"secondsHuge", {"--seconds", "1e308"}, {}, 2, "", kSeconds},
      {"secondsMissing", {"--seconds"}, {}, 2, "", "--seconds needs a value"},
      {"dataDirEmpty", {"--data-dir", ""}, {}, 2, "", "--data-dir needs a non-empty value"},
      {"screenshotEmpty", {"--screenshot", ""}, {}, 2, "", "--screenshot needs a non-empty value"},
      {"valueIsAnOption", {"--data-dir", "--headless"}, {}, 2, "", "needs a value, not the option --headless"},
      {"shortcutMissing", {"--shortcut"}, {}, 2, "", "--shortcut needs a value"},
      {"shortcut", {"--headless", "--seconds", "0.2", "--shortcut", "customersupport", "--data-dir", data}, {}, 0, "",
       "Message received :: customersupport"},
      {"verboseAndQuiet", {"--verbose", "--quiet"}, {}, 2, "", "do not go together"},
      {"gameAndScene", {"--game", "FoodMatching", "--scene", "FoodMatching"}, {}, 2, "", "do not go together"},
      {"scriptAndScreenshot", {"--script", "a.jsonl", "--screenshot", "a.png"}, {}, 2, "", "do not go together"},
      {"monkeyWord", {"--monkey", "long"}, {}, 2, "", "--monkey takes a number of seconds from 0 to 86400"},
      {"monkeyOverADay", {"--monkey", "90000"}, {}, 2, "", "--monkey takes a number of seconds from 0 to 86400"},
      {"seedNegative", {"--monkey", "1", "--seed", "-1"}, {}, 2, "", "--seed takes a whole number"},
      {"seedTooBig", {"--monkey", "1", "--seed", "18446744073709551616"}, {}, 2, "", "--seed takes a whole number"},
      {"seedAlone", {"--seed", "3"}, {}, 2, "", "--seed needs --monkey"},
      {"monkeyAndScript", {"--monkey", "1", "--script", "a.jsonl"}, {}, 2, "", "--monkey and --script do not go together"},
      {"monkeyAndSeconds", {"--monkey", "1", "--seconds", "2"}, {}, 2, "", "--monkey and --seconds do not go together"},
      {"monkeyNoGame", {"--headless", "--monkey", "0.5", "--seed", "9", "--data-dir", data}, {}, 0, "",
       "monkey: seed 9, 0.5 s"},
      {"screenshotFolderMissing", {"--screenshot", Path("no/such/shot.png"), "--data-dir", data}, {}, 1, "",
       "the folder " + Path("no/such") + " does not exist"},
      {"dataDirUnusable", {"--headless", "--data-dir", Path("file/sub")}, {}, 1, "",
       "cooking: cannot use the data folder " + Path("file/sub")},
      {"noDisplay", {"--seconds", "1", "--data-dir", data}, {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"}, 1, "",
       kNoDisplay},
      {"secondsZero", {"--headless", "--seconds", "0", "--data-dir", data}, {}, 0, "", "App configuration"},
      {"defaultLevel", {"--headless", "--seconds", "0.2", "--data-dir", data}, {}, 0, "", "App configuration",
       "debug:"},
      {"verbose", {"--headless", "--seconds", "0.2", "-v", "--data-dir", data}, {}, 0, "",
       "debug: Packaged data: "},
      {"quiet", {"--headless", "--seconds", "0.2", "--quiet", "--data-dir", data}, {}, 0, "", "", "App configuration"},
      {"logWarning", {"--headless", "--seconds", "0.2", "--data-dir", data}, {"COOKING_LOG=warning"}, 0, "", "",
       "App configuration"},
      {"logUnknown", {"--headless", "--seconds", "0.2", "--data-dir", data}, {"COOKING_LOG=loud"}, 0, "",
       "COOKING_LOG is \"loud\", not debug, info, warning or error"},
  };
  for (const Case& c : cases) {
    // The checks below do not stop the loop, so the row's name is attached to each failure to tell
    // which run it came from.
    SCOPED_TRACE(c.name);
    auto run = RunApp(c.args, c.env);
    EXPECT_EQ(run.exitCode, c.exit) << run.err;
    // An empty expectation needs its own branch: find("") returns 0 on whatever string it
    // searches, so the search would pass even with unwanted output.
    if (c.out.empty())
      EXPECT_EQ(run.out, "");
    else
      EXPECT_NE(run.out.find(c.out), std::string::npos) << run.out;
    // Three cases: a given text must be found; with neither err nor errLacks, stderr must be
    // empty; with errLacks alone nothing is tested here. The quiet row is of the last kind, so it
    // rules out "App configuration" but not other output.
    if (!c.err.empty())
      EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
    else if (c.errLacks.empty())
      EXPECT_EQ(run.err, "");
    // Runs on top of the check above, not instead of it: defaultLevel must show "App
    // configuration" and at the same time hold no "debug:".
    if (!c.errLacks.empty()) EXPECT_EQ(run.err.find(c.errLacks), std::string::npos) << run.err;
    // A failure to start says so in one line (usage errors add one pointing at --help).
    if (c.exit == 1) EXPECT_EQ(Lines(run.err), 1) << run.err;
    if (c.exit == 2) EXPECT_EQ(Lines(run.err), 2) << run.err;
  }
  // The failed screenshot made nothing.
  EXPECT_FALSE(std::filesystem::exists(Path("no")));
}

// A scene nobody registered stops the run after start-up has logged its lines.
TEST_F(App, AnUnknownSceneEndsTheRunWithItsName) {
  auto run = RunApp({"--headless", "--scene", "NoSuchScene", "--data-dir", Path("data")});
  // The status is 1 as for a failed start, but the log lines before it mean the one-line rule of
  // the table does not hold here, so the test looks for the message alone.
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("--scene NoSuchScene: no scene of that name is registered"), std::string::npos) << run.err;
}

// Compares two separate runs: one prints the version and exits, the other plays briefly and leaves
// its analytics in the data folder. The two strings must agree once the "cooking " prefix and the
// newline are added.
TEST_F(App, AnalyticsReportTheVersionTheCommandLinePrints) {
  auto version = RunApp({"--version"});
  ASSERT_EQ(version.exitCode, 0);
  ASSERT_EQ(RunApp({"--headless", "--seconds", "0.2", "--data-dir", Path("data")}).exitCode, 0);
  // Opened after the second run has exited, because the app_quit event it looks for belongs to the
  // end of a run.
  std::ifstream in(Path("data/analytics.jsonl"));
  // If no app_quit event is found, reported stays empty and the comparison below fails, so a
  // missing event is caught without a check of its own.
  std::string line, reported;
  while (std::getline(in, line)) {
    // Each line is a JSON document by itself. A malformed one makes parse throw, which fails the
    // test.
    auto e = nlohmann::json::parse(line);
    if (e["name"] == "app_quit") reported = e["params"]["app_version"];
  }
  EXPECT_EQ("cooking " + reported + "\n", version.out);
}

TEST_F(App, ARelativeXdgDataHomeIsIgnored) {
  // HOME is pointed at a folder of the test's own, so the fallback location lands there and not in
  // the home of whoever runs the tests.
  std::filesystem::create_directories(Path("home"));
  // No --data-dir is given, since the app has to choose the folder from the environment for this
  // test to mean anything.
  auto run = RunApp({"--headless", "--seconds", "0.2"}, {"XDG_DATA_HOME=relative/data", "HOME=" + Path("home")},
                    dir.string());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(std::filesystem::exists(Path("home/.local/share/cooking/prefs.json")));
  EXPECT_FALSE(std::filesystem::exists(Path("relative")));
}

}  // namespace
