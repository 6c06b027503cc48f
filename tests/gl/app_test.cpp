// The built app, run as a person or CI would run it, offscreen.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/files.h"
#include "engine/render/gl/gl_context.h"
#include "engine/render/image_codec.h"

// Starts the built program as a child process and judges it from outside, by its exit code and by
// the screenshot it writes. Both tests hand the child an empty temporary directory of their own
// through --data-dir, so one run finds nothing left by another. RunApp blocks until the child has
// ended, so the screenshot can be read and decoded in this process as soon as it returns.
extern char** environ;

namespace {

// Gives -1 when the child can't be spawned or waited for, or ends by a signal, so a crash never
// equals an expected code. It waits without a time limit.
int RunApp(std::vector<std::string> args) {
  args.insert(args.begin(), COOKING_APP);
  std::vector<char*> argv;
  // These pointers lead into the strings' own buffers, so args must not change from here until the
  // spawn.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"};
  for (char** e = environ; *e; ++e) {
    std::string s = *e;
    // An inherited setting of either driver is dropped, so that the child sees one value for each.
    if (s.rfind("SDL_VIDEODRIVER=", 0) != 0 && s.rfind("SDL_AUDIODRIVER=", 0) != 0) env.push_back(s);
  }
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, COOKING_APP, nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class App : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("cooking_app_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
};

}  // namespace

TEST_F(App, RunsAndQuitsInEveryMode) {
  struct Case {
    std::vector<std::string> args;
    int exit;
  };
  const Case cases[] = {
      {{"--headless", "--seconds", "0.5"}, 0},
      {{"--no-such-option"}, 2},
      // The window on the offscreen driver: the ctest app_starts_and_quits_offscreen.
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--data-dir", dir.string()});
    EXPECT_EQ(RunApp(args), c.exit) << args[0];
  }
}

TEST_F(App, ScreenshotShowsTheFirstScene) {
  std::string why;
  if (!engine::OffscreenGL::Shared(&why)) GTEST_SKIP() << "no offscreen OpenGL here: " << why;
  std::string file = (dir / "first.png").string();
  ASSERT_EQ(RunApp({"--screenshot", file, "--data-dir", dir.string()}), 0);
  auto bytes = engine::files::ReadBytes(file);
  ASSERT_TRUE(bytes);
  auto img = engine::image::Decode(*bytes, 4096);
  ASSERT_TRUE(img);
  EXPECT_EQ(img->width, 1280);
  EXPECT_EQ(img->height, 720);
  // One opaque, non-black colour over the screen, with the name in dark letters in the middle.
  auto at = [&](int x, int y) { return img->rgba.data() + (static_cast<size_t>(y) * img->width + x) * 4; };
  const uint8_t* bg = at(0, 0);
  EXPECT_EQ(bg[3], 255);
  EXPECT_GT(bg[0] + bg[1] + bg[2], 100);
  size_t other = 0, ink = 0;
  for (int y = 0; y < img->height; ++y)
    for (int x = 0; x < img->width; ++x) {
      const uint8_t* p = at(x, y);
      bool same = p[0] == bg[0] && p[1] == bg[1] && p[2] == bg[2];
      // On 720 rows, those more than 90 from row 360 must match the background exactly. Within the
      // band a pixel is ink when its channel sum is under half the background's: below 300 for a
      // background of 600.
      if (std::abs(y - img->height / 2) > img->height / 8) other += !same;
      else ink += p[0] + p[1] + p[2] < (bg[0] + bg[1] + bg[2]) / 2;
    }
  EXPECT_EQ(other, 0u);
  EXPECT_GT(ink, 2000u);
}
