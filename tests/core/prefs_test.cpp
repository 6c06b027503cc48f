/*
 * Checks PlayerPrefs through its static calls and through the files it leaves in the data folder
 * of a Harness. Setters change values in memory and mark them dirty; Save or the end of a frame
 * writes prefs.json; Reload makes later reads come from that file again. A test that writes the
 * file by hand therefore calls Reload before it reads. Content that cannot be used is logged, and
 * the file is kept under a name starting with prefs.json.corrupt-, which the tests look for by
 * prefix because the rest of the name varies.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <variant>

#include "engine/testing/harness.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
// Sorted, because a directory is walked in no promised order and the tests compare whole lists.
std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> out;
  for (auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

// Creates the parent folders first, since opening a stream does not. Binary mode keeps the bytes
// as given, and the temporary stream closes with the statement, so the file is complete when the
// caller goes on.
void WriteFile(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}
}  // namespace

TEST(Prefs, RoundTripThroughTheFile) {
  test::Harness h;
  PlayerPrefs::SetInt("music", 1);
  PlayerPrefs::SetFloat("volume", 0.25f);
  PlayerPrefs::SetString("name", "Ana \xC3\xA9");
  // These bytes are not valid UTF-8, which JSON text has to be. The test asks only that the key
  // survives the trip, not what its value becomes.
  PlayerPrefs::SetString("broken", std::string("\xff\xfe", 2));
  ASSERT_TRUE(PlayerPrefs::Save());
  PlayerPrefs::Reload();
  EXPECT_EQ(PlayerPrefs::GetInt("music"), 1);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("volume"), 0.25f);
  EXPECT_EQ(PlayerPrefs::GetString("name"), "Ana \xC3\xA9");
  EXPECT_TRUE(PlayerPrefs::HasKey("broken"));
  // Another type reads as the default.
  EXPECT_EQ(PlayerPrefs::GetInt("name", 7), 7);
  PlayerPrefs::DeleteKey("music");
  EXPECT_FALSE(PlayerPrefs::HasKey("music"));
  EXPECT_EQ(PlayerPrefs::GetInt("music", -1), -1);
  PlayerPrefs::DeleteAll();
  EXPECT_FALSE(PlayerPrefs::HasKey("name"));
}

TEST(Prefs, ChangesAreWrittenAtTheEndOfTheFrame) {
  test::Harness h;
  PlayerPrefs::SetInt("FIRST_LAUNCH", 1);
  // No Save call here: the frame alone has to write the change.
  h.Step();
  EXPECT_FALSE(PlayerPrefs::dirty());
  EXPECT_TRUE(fs::exists(h.dataDir() / "prefs.json"));
}

TEST(Prefs, CorruptOrTruncatedFilesAreSetAsideNotFatal) {
  // Four ways to be unreadable: cut off in the middle, not JSON at all, valid JSON with an array
  // at the top, and raw bytes. The last one passes its length because it starts with a zero byte,
  // which would end a plain literal.
  for (std::string bad : {std::string("{\"version\":1,\"values\":{\"a\":{\"i\":"), std::string("not json"),
                          std::string("[1,2]"), std::string("\x00\x01", 2)}) {
    test::Harness h;
    WriteFile(h.dataDir() / "prefs.json", bad);
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("a", 5), 5);
    EXPECT_TRUE(h.LogContains("unreadable"));
    bool setAside = false;
    for (auto& e : fs::directory_iterator(h.dataDir()))
      if (e.path().filename().string().rfind("prefs.json.corrupt-", 0) == 0) setAside = true;
    EXPECT_TRUE(setAside);
    // After the damaged file is set aside, a normal save and load must work again.
    PlayerPrefs::SetInt("a", 2);
    EXPECT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 2);
  }
}

TEST(Prefs, ALeftoverTemporaryFileFromACrashedSaveIsIgnored) {
  test::Harness h;
  PlayerPrefs::SetInt("kept", 3);
  ASSERT_TRUE(PlayerPrefs::Save());
  WriteFile(h.dataDir() / "prefs.json.tmp", "{\"version\":1,\"val");
  PlayerPrefs::Reload();
  EXPECT_EQ(PlayerPrefs::GetInt("kept"), 3);
  PlayerPrefs::SetInt("kept", 4);
  ASSERT_TRUE(PlayerPrefs::Save());
  PlayerPrefs::Reload();
  EXPECT_EQ(PlayerPrefs::GetInt("kept"), 4);
  // The leftover is neither read nor removed, so exactly these two names remain.
  EXPECT_EQ(Names(h.dataDir()), (std::vector<std::string>{"prefs.json", "prefs.json.tmp"})) << "the save left nothing of its own";
}

TEST(Prefs, EveryKindOfValueComesBackUnchanged) {
  test::Harness h;
  struct Case {
    std::string key;
    // The type held here picks the setter and the getter; exactly one of the get_if branches below
    // matches for each case.
    std::variant<int, float, std::string> value;
  };
  std::vector<Case> cases = {
      {"zero", 0}, {"min", INT32_MIN}, {"max", INT32_MAX}, {"neg", -7},
      {"fzero", 0.0f}, {"fneg0", -0.0f}, {"fmax", std::numeric_limits<float>::max()},
      {"flow", -std::numeric_limits<float>::max()}, {"fdenorm", std::numeric_limits<float>::denorm_min()},
      {"fthird", 1.0f / 3.0f}, {"empty", std::string()}, {"utf8", std::string("\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8D\xB0")},
      {"quotes", std::string("a\"b\\c\n\t\x01")}, {"long", std::string(100000, 'x')},
      {"", std::string("empty key")}, {"key with \"quotes\" and \xC3\xA9", 5},
  };
  for (auto& c : cases) {
    if (auto* i = std::get_if<int>(&c.value)) PlayerPrefs::SetInt(c.key, *i);
    if (auto* f = std::get_if<float>(&c.value)) PlayerPrefs::SetFloat(c.key, *f);
    if (auto* t = std::get_if<std::string>(&c.value)) PlayerPrefs::SetString(c.key, *t);
  }
  ASSERT_TRUE(PlayerPrefs::Save());
  // The first round checks values that went from the setters to the file. The second checks values
  // that were loaded and written out again, where a loss in reading or writing would add up.
  for (int round = 0; round < 2; ++round) {  // loaded, saved again, loaded again
    PlayerPrefs::Reload();
    for (auto& c : cases) {
      ASSERT_TRUE(PlayerPrefs::HasKey(c.key)) << c.key;
      // 99 is not among the values, so a fallback to the default cannot pass for the stored one.
      if (auto* i = std::get_if<int>(&c.value)) EXPECT_EQ(PlayerPrefs::GetInt(c.key, 99), *i) << c.key;
      if (auto* f = std::get_if<float>(&c.value)) {
        float got = PlayerPrefs::GetFloat(c.key, 99.0f);
        // Compared bit by bit, because == treats -0.0 and 0.0 as equal and would miss a lost sign.
        EXPECT_EQ(std::memcmp(&got, &*f, sizeof got), 0) << c.key << ": " << got << " for " << *f;
      }
      if (auto* t = std::get_if<std::string>(&c.value)) EXPECT_EQ(PlayerPrefs::GetString(c.key, "dflt"), *t) << c.key;
    }
    // Changes in each round, so there is something new to save.
    PlayerPrefs::SetInt("touch", round);
    ASSERT_TRUE(PlayerPrefs::Save());
  }
  EXPECT_FALSE(h.LogContains("dropped"));
}

TEST(Prefs, FloatsJsonCannotHoldAreRefusedWhenSet) {
  test::Harness h;
  PlayerPrefs::SetFloat("volume", 0.5f);
  for (float bad : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                    std::numeric_limits<float>::quiet_NaN()}) {
    // Cleared for each value, so the count below is exactly one refusal.
    h.ClearLog();
    PlayerPrefs::SetFloat("volume", bad);
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.5f);
    EXPECT_EQ(h.LogCount("PlayerPrefs: refused"), 1);
  }
  // A refused value must not create the key either; above, it left the old 0.5 in place.
  PlayerPrefs::SetFloat("fresh", std::numeric_limits<float>::infinity());
  EXPECT_FALSE(PlayerPrefs::HasKey("fresh"));
  ASSERT_TRUE(PlayerPrefs::Save());
  PlayerPrefs::Reload();
  EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.5f);
}

TEST(Prefs, UnusableEntriesAreLoggedOneByOneAndTheFileIsKeptAside) {
  test::Harness h;
  // Only the first four entries are usable; wholef shows that a whole JSON number is fine for a
  // float. The others break one rule each: small is one below the lowest 32-bit integer, wide is
  // beyond the float range, two holds two kinds at once and odd holds an unknown kind.
  const std::string original = R"({"version":1,"extra":true,"values":{
    "good":{"i":3}, "goodf":{"f":2.5}, "goods":{"s":"ok"}, "wholef":{"f":4},
    "big":{"i":10000000000}, "small":{"i":-2147483649}, "huge":{"i":18446744073709551615},
    "frac":{"i":1.5}, "textint":{"i":"3"}, "boolf":{"f":true}, "nums":{"s":5},
    "wide":{"f":1e300}, "nothing":{"f":null}, "bare":7, "two":{"i":1,"s":"x"}, "odd":{"q":1}}})";
  WriteFile(h.dataDir() / "prefs.json", original);
  PlayerPrefs::Reload();
  EXPECT_EQ(PlayerPrefs::GetInt("good"), 3);
  EXPECT_EQ(PlayerPrefs::GetFloat("goodf"), 2.5f);
  EXPECT_EQ(PlayerPrefs::GetFloat("wholef"), 4.0f);
  EXPECT_EQ(PlayerPrefs::GetString("goods"), "ok");
  for (std::string key : {"big", "small", "huge", "frac", "textint", "boolf", "nums", "wide", "nothing", "bare", "two", "odd"}) {
    EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
    EXPECT_EQ(h.LogCount("dropped \"" + key + "\""), 1) << key;
  }
  EXPECT_TRUE(h.LogContains("dropped unknown entry \"extra\""));
  // Twelve keys from the loop plus "extra" make 13, so no usable entry was dropped and none was
  // logged twice.
  EXPECT_EQ(h.LogCount("dropped"), 13);
  std::vector<std::string> backups;
  for (auto& n : Names(h.dataDir()))
    if (n.rfind("prefs.json.corrupt-", 0) == 0) backups.push_back(n);
  ASSERT_EQ(backups.size(), 1u);
  // The backup holds the text as it was before cleaning, so the dropped entries can still be
  // recovered by hand.
  EXPECT_EQ(files::ReadText((h.dataDir() / backups[0]).string()).value(), original);
  h.Step();  // the cleaned file is written at the end of the frame
  EXPECT_FALSE(PlayerPrefs::dirty());
  h.ClearLog();
  PlayerPrefs::Reload();
  EXPECT_EQ(PlayerPrefs::GetInt("good"), 3);
  // The rewritten file no longer holds the bad entries, so loading it logs nothing.
  EXPECT_FALSE(h.LogContains("dropped"));
}

TEST(Prefs, ABackupOfACorruptFileIsNeverReplaced) {
  test::Harness h;
  for (int i = 0; i < 3; ++i) {  // within the same second
    WriteFile(h.dataDir() / "prefs.json", "broken " + std::to_string(i));
    PlayerPrefs::Reload();
    // A read after Reload makes sure this file has been loaded before the next round overwrites
    // it.
    PlayerPrefs::HasKey("x");
  }
  std::vector<std::string> kept;
  for (auto& n : Names(h.dataDir()))
    if (n.rfind("prefs.json.corrupt-", 0) == 0) kept.push_back(files::ReadText((h.dataDir() / n).string()).value());
  // Contents are compared, not names: three different texts prove that no backup replaced another.
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<std::string>{"broken 0", "broken 1", "broken 2"}));
}

TEST(Prefs, APlantedLinkAtTheOldTemporaryNameIsNotFollowed) {
  test::Harness h;
  // Beside the data folder, not in it, and named after it so that tests with different folders do
  // not share the file. It has to be removed by hand.
  fs::path outside = h.dataDir().parent_path() / (h.dataDir().filename().string() + "-outside.json");
  WriteFile(outside, "theirs");
  fs::create_symlink(outside, h.dataDir() / "prefs.json.tmp");
  PlayerPrefs::SetInt("score", 9);
  ASSERT_TRUE(PlayerPrefs::Save());
  // Writing through the link would have replaced this text with the saved preferences.
  EXPECT_EQ(files::ReadText(outside.string()).value(), "theirs");
  fs::remove(outside);
  PlayerPrefs::Reload();
  EXPECT_EQ(PlayerPrefs::GetInt("score"), 9);
}

TEST(Prefs, AFailingSaveBacksOffAndLogsOncePerKindOfFailure) {
  test::Harness h;
  // A file where the data folder should be: no write can work, whoever runs the test.
  WriteFile(h.dataDir() / "blocked", "a file");
  // The path runs through a regular file, so the folder cannot be created.
  Application::SetPersistentDataPath((h.dataDir() / "blocked" / "data").string());
  PlayerPrefs::SetInt("level", 4);
  h.Advance(10.0);
  // Several tries fail within these ten seconds, but they fail in the same way and share one line.
  EXPECT_EQ(h.LogCount("PlayerPrefs: could not save"), 1);
  EXPECT_TRUE(PlayerPrefs::dirty());
  EXPECT_EQ(PlayerPrefs::GetInt("level"), 4) << "the change stays in memory";
  fs::remove(h.dataDir() / "blocked");
  // The waits double, so the try after the one at 7 s is due 8 s later, at 15 s; the limit of 70 s
  // leaves ample room.
  ASSERT_TRUE(h.StepUntil([] { return !PlayerPrefs::dirty(); }, 70.0)) << "retried until it worked";
  // 1 s doubling: in ten seconds four tries (0, 1, 3, 7 s), not one per frame.
  EXPECT_TRUE(h.LogContains("again after 4 failed attempts"));
  PlayerPrefs::Reload();
  EXPECT_EQ(PlayerPrefs::GetInt("level"), 4);
}

// A value the file holds as one type and the app reads as another: the reader gets its default,
// one line names the key, and the file is kept aside once, as it was.
TEST(Prefs, AValueOfAnotherTypeIsLoggedAndTheFileKeptAside) {
  test::Harness h;
  // The stored kind decides, not the number: 41.0 is whole but tagged as a float, so GetInt
  // refuses it, and GetFloat refuses the 3 tagged as an integer.
  const std::string original = R"({"version":1,"values":{"level":{"f":41.0},"volume":{"i":3},"name":{"i":5},"ok":{"i":1}}})";
  WriteFile(h.dataDir() / "prefs.json", original);
  PlayerPrefs::Reload();
  struct Case {
    const char* key;
    std::function<bool()> readsDefault;
    const char* logged;
  };
  const Case cases[] = {
      {"level", [] { return PlayerPrefs::GetInt("level", 7) == 7; }, "\"level\" holds a float where a whole number is read"},
      {"volume", [] { return PlayerPrefs::GetFloat("volume", 0.5f) == 0.5f; }, "\"volume\" holds a whole number where a float is read"},
      {"name", [] { return PlayerPrefs::GetString("name", "d") == "d"; }, "\"name\" holds a whole number where text is read"},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(c.readsDefault()) << c.key;
    // The second read gets the default again but must not add a second log line.
    EXPECT_TRUE(c.readsDefault()) << c.key << " again";
    EXPECT_EQ(h.LogCount(c.logged), 1) << c.key;
  }
  EXPECT_EQ(PlayerPrefs::GetInt("ok"), 1);
  std::vector<std::string> backups;
  for (auto& n : Names(h.dataDir()))
    if (n.rfind("prefs.json.corrupt-", 0) == 0) backups.push_back(n);
  ASSERT_EQ(backups.size(), 1u) << "one copy for the file, not one per key";
  EXPECT_EQ(files::ReadText((h.dataDir() / backups[0]).string()).value(), original);
  EXPECT_EQ(files::ReadText((h.dataDir() / "prefs.json").string()).value(), original) << "the file itself stays";

  // A value the app set itself is no damaged file.
  h.ClearLog();
  PlayerPrefs::SetFloat("mine", 1.5f);
  EXPECT_EQ(PlayerPrefs::GetInt("mine", 2), 2);
  EXPECT_FALSE(h.LogContains("holds"));
}

// A FIFO at the file's name would hang the start for ever; a link would be read or written
// through. Both are set aside and the app starts with empty preferences.
TEST(Prefs, AFifoOrALinkAtTheFileIsSetAsideNotFollowed) {
  for (bool fifo : {true, false}) {
    SCOPED_TRACE(fifo ? "FIFO" : "link");
    test::Harness h;
    fs::path outside = h.dataDir().parent_path() / (h.dataDir().filename().string() + "-outside.json");
    // Valid preferences with a score of 5: if the link were followed, the read below would give 5
    // instead of -1.
    WriteFile(outside, R"({"version":1,"values":{"score":{"i":5}}})");
    if (fifo)
      ASSERT_EQ(::mkfifo((h.dataDir() / "prefs.json").c_str(), 0666), 0);
    else
      fs::create_symlink(outside, h.dataDir() / "prefs.json");
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("score", -1), -1);
    EXPECT_TRUE(h.LogContains("unreadable"));
    PlayerPrefs::SetInt("score", 9);
    ASSERT_TRUE(PlayerPrefs::Save());
    // symlink_status looks at the entry itself. Following it would let a link to a regular file
    // pass, although the save has to put a real file in its place.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(h.dataDir() / "prefs.json")));
    EXPECT_EQ(files::ReadText(outside.string()).value(), R"({"version":1,"values":{"score":{"i":5}}})");
    fs::remove(outside);
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("score"), 9);
  }
}
