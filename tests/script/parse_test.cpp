#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/script/script.h"

using namespace engine::script;

namespace {

// One faulty script and the error expected for it. The name becomes part of the test's name, so it
// must be unique in the table and made of letters and digits, or GoogleTest refuses it.
struct Bad {
  const char* name;
  const char* text;
  int line;
  const char* reason;  // a part of the reason
};
// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// Bad. Without it a failure would print the raw bytes of the struct.
void PrintTo(const Bad& b, std::ostream* os) { *os << b.name; }

class BadLine : public ::testing::TestWithParam<Bad> {};

// The reason is compared as a substring, so a message may say more than the table does, and a
// mismatch prints the whole message.
TEST_P(BadLine, NamesItsLineAndTheReason) {
  Script s;
  ParseError e;
  EXPECT_FALSE(ParseScript(GetParam().text, s, e));
  EXPECT_EQ(e.line, GetParam().line);
  EXPECT_NE(e.reason.find(GetParam().reason), std::string::npos) << e.reason;
}

INSTANTIATE_TEST_SUITE_P(
    Script, BadLine,
    ::testing::Values(Bad{"MalformedJson", "{\"tap\": \"A\"}\n{\"tap\": \"B\"\n", 2, "malformed JSON"},
                      Bad{"NotAnObject", "# comment\n\n  \n[1, 2]\n", 4, "expected an object"},
                      Bad{"NoAction", "{}\n", 1, "no action"},
                      Bad{"TwoActions", "{\"tap\": \"A\", \"drag\": \"B\", \"to\": \"C\"}", 1, "two actions on one line"},
                      Bad{"UnknownOption", "{\"tap\": \"A\", \"timeout\": 3}", 1, "unknown key \"timeout\" for tap"},
                      Bad{"NegativeWait", "{\"wait\": -1}", 1, "wait must be a number of 0 or more"},
                      Bad{"WaitNotANumber", "{\"wait\": \"1\"}", 1, "wait must be a number"},
                      Bad{"ZeroTimeout", "{\"wait_for\": \"A\", \"timeout\": 0}", 1, "timeout must be a number above 0"},
                      Bad{"WaitForAPoint", "{\"wait_for\": [1, 2]}", 1, "wait_for must be a name"},
                      Bad{"EmptyName", "{\"tap\": \"\"}", 1, "names no object"},
                      Bad{"PointOutsideFrame", "{\"tap\": [1280.5, 3]}", 1, "outside the 1280x720 frame"},
                      Bad{"ThreeNumbers", "{\"tap\": [1, 2, 3]}", 1, "a name or a point"},
                      Bad{"DragWithoutTo", "{\"drag\": \"A\"}", 1, "drag needs \"to\""},
                      Bad{"BadPathPoint", "{\"hold\": \"A\", \"path\": [[1, 2], [3]]}", 1, "path must be a name or a point"},
                      Bad{"UnknownKey", "{\"key\": \"home\"}", 1, "unknown key \"home\""},
                      Bad{"EventNotText", "{\"expect_event\": 3}", 1, "expect_event must be a non-empty text"},
                      Bad{"EmptyShot", "{\"shot\": \"\"}", 1, "shot must be a non-empty text"},
                      Bad{"QuitFalse", "{\"quit\": false}", 1, "quit must be true"},
                      Bad{"OptionalNotAFlag", "{\"tap\": \"A\", \"optional\": 1}", 1, "optional must be true or false"},
                      Bad{"OptionalDrag", "{\"drag\": \"A\", \"to\": \"B\", \"optional\": true}", 1, "unknown key \"optional\" for drag"},
                      Bad{"Empty", "", 0, "no actions"},
                      Bad{"OnlyComments", "# one\n\n   # two\n\r\n", 0, "no actions"},
                      Bad{"WaitOverADay", "{\"wait\": 86400.5}", 1, "wait must be at most 86400"},
                      Bad{"TimeoutOverADay", "{\"wait\": 1}\n{\"expect_event\": \"x\", \"timeout\": 1e9}", 2, "timeout must be at most 86400"},
                      Bad{"HoldOverADay", "{\"hold\": \"A\", \"seconds\": 90000}", 1, "seconds must be at most 86400"},
                      Bad{"ShotWithNul", "{\"shot\": \"a\\u0000.png\"}", 1, "shot must not hold a NUL"},
                      Bad{"ShotOfAFolder", "{\"shot\": \"shots/\"}", 1, "names a folder"},
                      Bad{"ShotOfParent", "{\"shot\": \"shots/..\"}", 1, "names a folder"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScriptParse, ReadsEveryActionWithItsLineAndDefaults) {
  // Mixes in leading spaces and one CRLF ending, both of which must parse like a plain line.
  const char* text =
      "# a comment, then a blank line\n"
      "\n"
      "{\"wait\": 1.5}\n"
      "  {\"wait_for\": \"Menu/PlayButton\", \"timeout\": 20}\n"
      "{\"tap\": [640, 360]}\r\n"
      "{\"drag\": \"Flour\", \"to\": [10, 20]}\n"
      "{\"hold\": \"Mixer\", \"path\": [[600, 400], [700, 420]], \"seconds\": 3}\n"
      "{\"key\": \"back\"}\n"
      "{\"expect_event\": \"game_sequence_completed\"}\n"
      "{\"shot\": \"home.png\"}\n"
      "{\"quit\": true}\n";
  Script s;
  ParseError e;
  // ASSERT stops the test here, since the indexing below would run past the end of a short list.
  ASSERT_TRUE(ParseScript(text, s, e)) << e.line << ": " << e.reason;
  ASSERT_EQ(s.actions.size(), 9u);
  const auto& a = s.actions;
  EXPECT_EQ(a[0].kind, ActionKind::Wait);
  EXPECT_EQ(a[0].line, 3);
  EXPECT_DOUBLE_EQ(a[0].seconds, 1.5);
  EXPECT_EQ(a[1].kind, ActionKind::WaitFor);
  EXPECT_EQ(a[1].target.name, "Menu/PlayButton");
  EXPECT_DOUBLE_EQ(a[1].timeout, 20);
  EXPECT_TRUE(a[2].target.isPoint());
  EXPECT_EQ(a[2].target.point, engine::Vector2(640, 360));
  EXPECT_EQ(a[3].target.name, "Flour");
  EXPECT_EQ(a[3].to.point, engine::Vector2(10, 20));
  // The drag line gives no seconds, so this value comes from the parser.
  EXPECT_DOUBLE_EQ(a[3].seconds, 0.5);  // default
  ASSERT_EQ(a[4].path.size(), 2u);
  EXPECT_EQ(a[4].path[1], engine::Vector2(700, 420));
  EXPECT_DOUBLE_EQ(a[4].seconds, 3);
  EXPECT_EQ(a[5].kind, ActionKind::Key);
  EXPECT_EQ(a[6].text, "game_sequence_completed");
  EXPECT_DOUBLE_EQ(a[6].timeout, 10);  // default
  EXPECT_EQ(a[7].text, "home.png");
  EXPECT_EQ(a[8].kind, ActionKind::Quit);
  EXPECT_EQ(a[8].line, 11);
  EXPECT_TRUE(s.HasShot());
}

TEST(ScriptParse, AFolderOrAShotIntoAMissingFolderIsABadScript) {
  namespace fs = std::filesystem;
  // The process id keeps test processes that run at the same time apart, and remove_all clears
  // what an earlier run with the same id may have left.
  const fs::path dir = fs::temp_directory_path() / ("script-load-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "shots");
  // The temporary stream is destroyed at the end of its statement, so the file is flushed and
  // closed before its path is returned and loaded.
  auto write = [&](const char* name, const char* text) {
    std::ofstream(dir / name) << text;
    return (dir / name).string();
  };
  Script s;
  ParseError e;
  // A folder can't be read as a script, so the error has no line to point at.
  EXPECT_FALSE(LoadScript(dir.string(), s, e));
  EXPECT_EQ(e.line, 0);
  EXPECT_NE(e.reason.find("a folder"), std::string::npos) << e.reason;

  const std::string missing = (dir / "nowhere" / "a.png").string();
  const std::string bad = write("bad.jsonl", ("{\"wait\": 1}\n{\"shot\": \"" + missing + "\"}\n").c_str());
  EXPECT_FALSE(LoadScript(bad, s, e));
  EXPECT_EQ(e.line, 2);
  EXPECT_NE(e.reason.find("does not exist"), std::string::npos) << e.reason;
  // Loading only checks the target folder and must not create it.
  EXPECT_FALSE(fs::exists(dir / "nowhere"));

  // The image itself doesn't exist yet; it is enough that its folder does.
  const std::string good = write("good.jsonl", ("{\"shot\": \"" + (dir / "shots" / "a.png").string() + "\"}\n").c_str());
  EXPECT_TRUE(LoadScript(good, s, e)) << e.reason;
  fs::remove_all(dir);
}

TEST(ScriptParse, AnUnreadableFileIsAnErrorOfTheFile) {
  Script s;
  ParseError e;
  EXPECT_FALSE(LoadScript("/nonexistent/script.jsonl", s, e));
  EXPECT_EQ(e.line, 0);
  EXPECT_EQ(Located("/nonexistent/script.jsonl", e.line, e.reason), "/nonexistent/script.jsonl: cannot read the script");
  EXPECT_EQ(Located("a.jsonl", 4, "x"), "a.jsonl:4: x");
}

}  // namespace
