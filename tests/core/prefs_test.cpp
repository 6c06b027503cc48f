#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/testing/harness.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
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
  h.Step();
  EXPECT_FALSE(PlayerPrefs::dirty());
  EXPECT_TRUE(fs::exists(h.dataDir() / "prefs.json"));
}

TEST(Prefs, CorruptOrTruncatedFilesAreSetAsideNotFatal) {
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
  EXPECT_FALSE(fs::exists(h.dataDir() / "prefs.json.tmp"));
}
