// The built app, run as a person or CI would run it, offscreen.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/files.h"
#include "engine/render/gl/gl_context.h"
#include "engine/render/image_codec.h"
#include "tests/app/app_fixture.h"

using apptest::App;
using apptest::RunApp;

TEST_F(App, RunsAndQuitsInEveryMode) {
  struct Case {
    std::vector<std::string> args;
    int exit;
  };
  const Case cases[] = {
      {{"--headless", "--seconds", "0.5"}, 0},
      // The window on the offscreen driver: the ctest app_starts_and_quits_offscreen.
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--data-dir", dir.string()});
    EXPECT_EQ(RunApp(args).exitCode, c.exit) << args[0];
  }
}

// Two instances on one data folder would tear each other's saved files: the second one stops.
TEST_F(App, ASecondInstanceOnTheSameDataFolderIsRefused) {
  engine::files::FolderLock first;  // what a running instance holds
  ASSERT_TRUE(first.Acquire(dir.string()));
  auto second = RunApp({"--headless", "--seconds", "0.2", "--data-dir", dir.string()});
  EXPECT_EQ(second.exitCode, 1);
  EXPECT_NE(second.err.find("another cooking instance is already running with the data folder " + dir.string()),
            std::string::npos)
      << second.err;
  EXPECT_FALSE(std::filesystem::exists(dir / "prefs.json")) << "it wrote nothing";
  first.Release();
  EXPECT_EQ(RunApp({"--headless", "--seconds", "0.2", "--data-dir", dir.string()}).exitCode, 0);
}

// A data folder someone else could write to: given as a link (followed once), with what a
// killed run left half-written, FIFOs where the start reads its files, and the analytics file
// already past the file-size limit the app runs under. The start neither hangs nor dies, the
// leftovers go, and the analytics file keeps its whole lines.
TEST_F(App, AHostileDataFolderNeitherHangsNorKillsTheStart) {
  namespace fs = std::filesystem;
  const fs::path real = dir / "real", link = dir / "link";
  fs::create_directories(real / "SaveFiles" / "rooms");
  fs::create_directory_symlink(real, link);
  const std::vector<fs::path> leftovers = {real / ".prefs.json.tmp-0123456789abcdef",
                                           real / "SaveFiles" / "rooms" / ".Test.png.tmp-fedcba9876543210"};
  for (auto& p : leftovers) std::ofstream(p) << "half";
  for (const char* name : {"prefs.json", "sdk_settings.json", "app_settings.json"})
    ASSERT_EQ(::mkfifo((real / name).c_str(), 0666), 0) << name;
  std::string lines;
  while (lines.size() < 40000) lines += "{\"name\":\"earlier\"}\n";
  std::ofstream(real / "analytics.jsonl", std::ios::binary) << lines;
  // 64 blocks: 32 or 64 KiB by the shell's count, below the analytics file, above the others.
  auto run = engine::test::RunProcess(
      {"/bin/sh", "-c", "ulimit -f 64 && exec \"$0\" \"$@\"", COOKING_APP, "--headless", "--seconds", "0.5",
       "--data-dir", link.string()},
      {.env = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy", "COOKING_LOG"}});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  for (auto& p : leftovers) EXPECT_FALSE(fs::exists(p)) << p;
  EXPECT_EQ(engine::files::ReadText((real / "analytics.jsonl").string()).value_or(""), lines);
  EXPECT_NE(run.err.find("File too large"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("is a FIFO"), std::string::npos) << run.err;
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(real / "prefs.json"))) << "saved again as a file";
}

TEST_F(App, ScreenshotShowsTheFirstScene) {
  std::string why;
  if (!engine::OffscreenGL::Shared(&why)) GTEST_SKIP() << "no offscreen OpenGL here: " << why;
  std::string file = (dir / "first.png").string();
  ASSERT_EQ(RunApp({"--screenshot", file, "--data-dir", dir.string()}).exitCode, 0);
  auto bytes = engine::files::ReadBytes(file);
  ASSERT_TRUE(bytes);
  auto img = engine::image::Decode(*bytes, 4096);
  ASSERT_TRUE(img);
  EXPECT_EQ(img->width, 1280);
  EXPECT_EQ(img->height, 720);
  // The logo's cream plaque and red letters in the upper middle (where the splash video's own
  // logo lands), the opaque video all around it. Rows come bottom first.
  auto at = [&](int x, int y) { return img->rgba.data() + (static_cast<size_t>(y) * img->width + x) * 4; };
  auto near = [](const uint8_t* p, int r, int g, int b, int tol) {
    return std::abs(p[0] - r) <= tol && std::abs(p[1] - g) <= tol && std::abs(p[2] - b) <= tol;
  };
  size_t cream = 0, red = 0, seeThrough = 0;
  for (int y = 0; y < img->height; ++y)
    for (int x = 0; x < img->width; ++x) {
      const uint8_t* p = at(x, y);
      seeThrough += p[3] != 255;
      if (std::abs(y - img->height * 2 / 3) > img->height / 6) continue;
      cream += near(p, 255, 246, 224, 12);
      red += near(p, 232, 87, 75, 16);
    }
  EXPECT_EQ(seeThrough, 0u);
  EXPECT_GT(cream, 40000u);
  EXPECT_GT(red, 10000u);
}

TEST_F(App, AScriptRunEndsWithItsStatusAndOneLineNamingTheScriptLine) {
  struct Case {
    const char* name;
    const char* text;
    int exit;
    const char* line;  // what stderr must hold
  };
  const Case cases[] = {
      {"done", "{\"wait_for\": \"Logo\"}\n{\"tap\": [640, 360]}\n", 0, ""},
      {"missing", "{\"wait\": 0.2}\n{\"wait_for\": \"PlayButton\", \"timeout\": 0.5}\n", 3,
       "missing.jsonl:2: wait_for \"PlayButton\": no active, visible object of that name within 0.5 s\n"},
      {"malformed", "# a comment\n{\"tap\": [640, 360]\n{\"quit\": true}\n", 2, "malformed.jsonl:2: malformed JSON"},
      {"empty", "", 2, "empty.jsonl: the script has no actions\n"},
      {"comments", "# only a comment\n\n", 2, "comments.jsonl: the script has no actions\n"},
      {"shotNowhere", "{\"shot\": \"no/such/a.png\"}\n", 2, "shotNowhere.jsonl:1: shot \"no/such/a.png\": the folder"},
  };
  for (const Case& c : cases) {
    std::string file = (dir / (std::string(c.name) + ".jsonl")).string();
    ASSERT_TRUE(engine::files::WriteText(file, c.text));
    auto run = RunApp({"--script", file, "--headless", "--data-dir", (dir / "data").string()});
    EXPECT_EQ(run.exitCode, c.exit) << c.name << "\n" << run.err;
    EXPECT_NE(run.err.find(c.line), std::string::npos) << c.name << "\n" << run.err;
  }
  // Without a readable file the run does not start.
  auto run = RunApp({"--script", (dir / "none.jsonl").string(), "--headless", "--data-dir", (dir / "data").string()});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("none.jsonl: cannot read the script"), std::string::npos) << run.err;
  // Nor with a folder.
  run = RunApp({"--script", dir.string(), "--headless", "--data-dir", (dir / "data").string()});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find(": a folder, not a script"), std::string::npos) << run.err;
}
