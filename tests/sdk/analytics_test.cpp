// Analytics events as JSON lines in the data folder, the dependency check, crash reports.
#include <gmock/gmock.h>
#include <sys/stat.h>

#include <exception>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/files.h"
#include "sdk_fixture.h"

using namespace engine;
using json = nlohmann::json;
namespace fs = std::filesystem;
using sdktest::SdkTest;

namespace {

// A file that can't be opened gives an empty list, and a last line without a line break still
// counts as a line. The counts in the tests below therefore notice torn tails too.
std::vector<std::string> Lines(const fs::path& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

TEST_F(SdkTest, EachEventIsOneJsonLineWithItsTypedParameters) {
  // A fixed instant makes the timestamp exact: 1700000000 seconds after the Unix epoch is
  // 2023-11-14 22:13:20 UTC. The lambda copies it, so the clock doesn't depend on this local
  // variable.
  auto t = sdk::WallClock::time_point(std::chrono::seconds(1700000000));
  sdk::SetClock([t] { return t; });
  sdk::Analytics().LogEvent("app_open", {{"app_name", "Cooking"}, {"app_open_counter", 2}, {"average", 50.5}});
  sdk::Analytics().LogEvent("play_button_clicked");

  auto lines = Lines(h.dataDir() / "analytics.jsonl");
  ASSERT_EQ(lines.size(), 2u);
  json first = json::parse(lines[0]);
  EXPECT_EQ(first["time"], "2023-11-14T22:13:20.000Z");
  EXPECT_EQ(first["name"], "app_open");
  EXPECT_EQ(first["params"]["app_name"], "Cooking");
  // The JSON type is checked apart from the value, because nlohmann's comparison treats 2 and 2.0
  // as equal and would hide a lost integer type.
  EXPECT_TRUE(first["params"]["app_open_counter"].is_number_integer());
  EXPECT_EQ(first["params"]["app_open_counter"], 2);
  EXPECT_TRUE(first["params"]["average"].is_number_float());
  EXPECT_DOUBLE_EQ(first["params"]["average"].get<double>(), 50.5);
  json second = json::parse(lines[1]);
  EXPECT_EQ(second["name"], "play_button_clicked");
  // An event without parameters still writes an empty object, so a reader of the file needs no
  // special case for a missing key.
  EXPECT_TRUE(second["params"].is_object() && second["params"].empty());
  EXPECT_EQ(sdk::Local<sdk::LocalAnalytics>().events().size(), 2u);
}

TEST_F(SdkTest, TheFileIsAppendedToAcrossRunsNeverTruncated) {
  sdk::Analytics().LogEvent("first");
  sdk::Reset();  // as a later run of the app
  sdk::Analytics().LogEvent("second");
  auto lines = Lines(h.dataDir() / "analytics.jsonl");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(json::parse(lines[0])["name"], "first");
  EXPECT_EQ(json::parse(lines[1])["name"], "second");
}

TEST_F(SdkTest, OddTextsStillMakeOneValidLine) {
  // A repeated name keeps the last value; broken UTF-8 and line breaks must not break the file.
  sdk::Analytics().LogEvent("first_app_open", {{"app_installer_name", "a"}, {"app_installer_name", "b"},
                                               {"note", std::string("bad \xC3\x28 utf8\nnext line")}});
  auto lines = Lines(h.dataDir() / "analytics.jsonl");
  ASSERT_EQ(lines.size(), 1u);
  // Parsing is a check in itself, as json::parse throws on invalid UTF-8. Byte C3 opens a two-byte
  // sequence that 28 can't complete, so the writer must have replaced or dropped something. The
  // line break must be escaped, or the event would have been split into two lines.
  json line = json::parse(lines[0]);
  EXPECT_EQ(line["params"]["app_installer_name"], "b");
  EXPECT_THAT(line["params"]["note"].get<std::string>(), ::testing::HasSubstr("next line"));
}

// Someone who can write into the data folder leaves a link, a FIFO or a torn line at the file:
// no event goes elsewhere, nothing hangs, and the file keeps whole lines only.
TEST_F(SdkTest, EventsNeverLeaveTheDataFolderOrTearTheFile) {
  const fs::path file = h.dataDir() / "analytics.jsonl";
  const fs::path outside = h.dataDir().parent_path() / (h.dataDir().filename().string() + "-outside.txt");
  std::ofstream(outside) << "theirs\n";
  // Opening the path in the usual way would follow the link and append to the outside file.
  fs::create_symlink(outside, file);
  sdk::Analytics().LogEvent("app_open");
  sdk::Analytics().LogEvent("app_open");
  EXPECT_EQ(files::ReadText(outside.string()).value(), "theirs\n");
  EXPECT_EQ(h.LogCount("Could not append analytics events"), 1) << "one line, not one per event";
  fs::remove(outside);

  // fs::remove takes away the link itself and not its target, which frees the name for the FIFO.
  fs::remove(file);
  ASSERT_EQ(::mkfifo(file.c_str(), 0666), 0);
  sdk::Reset();
  sdk::Analytics().LogEvent("app_open");  // returns at once instead of waiting for a reader
  EXPECT_EQ(h.LogCount("Could not append analytics events"), 2);

  fs::remove(file);
  // The second record breaks off without a line break. Appending straight after it would join the
  // new event to the fragment, so the fragment has to go: one whole old line plus the new one
  // makes two.
  std::ofstream(file, std::ios::binary) << "{\"name\":\"first\"}\n{\"nam";
  sdk::Analytics().LogEvent("second");
  auto lines = Lines(file);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(json::parse(lines[0])["name"], "first");
  EXPECT_EQ(json::parse(lines[1])["name"], "second");
}

TEST_F(SdkTest, CollectionSwitchedOffWritesNothing) {
  sdk::Analytics().SetAnalyticsCollectionEnabled(false);
  sdk::Analytics().LogEvent("hidden");
  // Events logged while collection is off are dropped, not held back: switching it on again
  // doesn't bring "hidden" into the file.
  sdk::Analytics().SetAnalyticsCollectionEnabled(true);
  sdk::Analytics().LogEvent("shown");
  auto lines = Lines(h.dataDir() / "analytics.jsonl");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(json::parse(lines[0])["name"], "shown");
}

TEST_F(SdkTest, DependencyCheckAnswersTheScriptedStatus) {
  Settings(R"({"analytics": {"dependencyStatus": "UnavailableUpdating", "latency": 0.2}})");
  // Stays empty until the callback runs, so a missing answer can't be mistaken for a status.
  std::optional<sdk::DependencyStatus> got;
  sdk::Analytics().CheckAndFixDependencies([&](sdk::DependencyStatus s) { got = s; });
  h.Advance(0.3);
  ASSERT_TRUE(got);
  EXPECT_EQ(sdk::ToString(*got), "UnavailableUpdating");
}

TEST_F(SdkTest, CrashReportsGoToTheLogAndTheFatalFlagHooksProgramEnd) {
  auto& crash = sdk::CrashReporting();
  crash.RecordException("Exception in Update of Foo: boom", true);
  crash.RecordException("minor", false);
  EXPECT_TRUE(h.LogContains("Crash report (fatal): Exception in Update of Foo: boom"));
  EXPECT_TRUE(h.LogContains("Crash report: minor"));

  // The terminate handler belongs to the whole process, so it is remembered here to prove that
  // both switching the flag off and Reset put it back.
  std::terminate_handler before = std::get_terminate();
  crash.set_ReportUncaughtExceptionsAsFatal(true);
  EXPECT_TRUE(crash.ReportUncaughtExceptionsAsFatal());
  EXPECT_NE(std::get_terminate(), before);
  crash.set_ReportUncaughtExceptionsAsFatal(false);
  EXPECT_EQ(std::get_terminate(), before);
  crash.set_ReportUncaughtExceptionsAsFatal(true);
  sdk::Reset();  // the stand-in goes: the program's own handler is back
  EXPECT_EQ(std::get_terminate(), before);
}

// An exception that leaves a thread's function calls std::terminate, which is where the hook has
// to write its line. The threadsafe style runs the test anew in a child process, which suits code
// that starts threads. EXPECT_DEATH matches its pattern against the child's stderr, so the harness
// must echo its log, and the parentheses are escaped because the pattern is a regular expression.
TEST(SdkCrashDeathTest, AnUncaughtExceptionIsLoggedAsFatalBeforeTheProgramEnds) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        test::Harness h({.echoLog = true});
        // The program ends without unwinding, so the harness cannot take its folder away.
        std::filesystem::remove_all(h.dataDir());
        sdk::CrashReporting().set_ReportUncaughtExceptionsAsFatal(true);
        std::thread([] { throw std::runtime_error("lost"); }).join();
      },
      "Crash report \\(fatal\\): uncaught exception: lost");
}

}  // namespace
