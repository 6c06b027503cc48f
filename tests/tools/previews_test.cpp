// The preview videos come from the game records: which records ask for one, under what name, and
// that the packaged previews and the packaged records' asks are the same set.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/files.h"
#include "engine/testing/harness.h"
#include "tools/make_videos/previews.h"

namespace fs = std::filesystem;

namespace {

// Runs on a made-up folder of records, so the expected names do not depend on the packaged game.
TEST(Previews, OneNamePerRecordThatAsksForAVideo) {
  engine::test::Harness h;
  const fs::path dir = h.dataDir() / "GameData";
  fs::create_directories(dir);
  // Three names survive. Berry says no and Hidden lacks the switch, so neither asks. Twin repeats
  // a name already taken, Notes.txt is not a .json file, and Broken stops in the middle of a
  // value. The last four ask for a video but give no usable name: a path, a leading dot, an empty
  // text and a number.
  struct Record {
    const char* file;
    const char* text;
  } records[] = {
      {"Apple.json", R"({"Name": "Apple", "UseVideoClip": true, "VideoClipName": "ApplePie"})"},
      {"0First.json", R"({"Name": "First", "UseVideoClip": true, "VideoClipName": "Zero"})"},
      {"Berry.json", R"({"Name": "Berry", "UseVideoClip": false, "VideoClipName": "Berry"})"},
      {"Hidden.json", R"({"Name": "Hidden", "VideoClipName": "Hidden"})"},
      {"Twin.json", R"({"Name": "Twin", "UseVideoClip": true, "VideoClipName": "ApplePie"})"},
      {"Zed.json", R"({"Name": "Zed", "UseVideoClip": true, "VideoClipName": "Zed"})"},
      {"Notes.txt", R"({"Name": "Notes", "UseVideoClip": true, "VideoClipName": "Notes"})"},
      {"Broken.json", R"({"Name": "Broken", "UseVideoClip": tr)"},
      {"Escape.json", R"({"Name": "Escape", "UseVideoClip": true, "VideoClipName": "../Escape"})"},
      {"Dot.json", R"({"Name": "Dot", "UseVideoClip": true, "VideoClipName": ".hidden"})"},
      {"Empty.json", R"({"Name": "Empty", "UseVideoClip": true, "VideoClipName": ""})"},
      {"Number.json", R"({"Name": "Number", "UseVideoClip": true, "VideoClipName": 7})"},
  };
  // Apple.json is written first, yet 0First.json sorts ahead of it, so Zero must lead the result.
  for (const Record& r : records) ASSERT_TRUE(engine::files::WriteText((dir / r.file).string(), r.text)) << r.file;

  // In the records' name order, each name once.
  EXPECT_EQ(previews::FromRecords(dir.string()), (std::vector<std::string>{"Zero", "ApplePie", "Zed"}));
  // A record that cannot be read costs only itself: the names after it in order are still found.
  EXPECT_TRUE(h.LogContains("Game record Broken.json is skipped"));
  for (const char* file : {"Escape.json", "Dot.json", "Empty.json", "Number.json"})
    EXPECT_TRUE(h.LogContains(std::string("Game record ") + file + " sets UseVideoClip but")) << file;
  // A missing folder gives an empty list and no exception.
  EXPECT_TRUE(previews::FromRecords((h.dataDir() / "nowhere").string()).empty());
}

TEST(Previews, EveryPreviewThePackagedRecordsAskForIsPackaged) {
  engine::test::Harness h;
  const fs::path data = COOKING_ASSETS_DIR;
  auto names = previews::FromRecords((data / "Resources" / "GameData").string());
  // Without this, a wrong folder would give no names and the loop below would pass with nothing
  // checked.
  EXPECT_FALSE(names.empty());
  for (const std::string& name : names)
    EXPECT_TRUE(fs::is_regular_file(data / "StreamingAssets" / "GameVideos" / (name + ".mp4"))) << name;

  // And the other way: a packaged preview no record names is dead weight in every install.
  const fs::path videos = data / "StreamingAssets" / "GameVideos";
  // directory_iterator throws on a folder that does not exist, hence the check first.
  if (fs::exists(videos))
    for (const auto& e : fs::directory_iterator(videos))
      EXPECT_NE(std::find(names.begin(), names.end(), e.path().stem().string()), names.end())
          << e.path().filename() << " is packaged but no record plays it";
}

}  // namespace
