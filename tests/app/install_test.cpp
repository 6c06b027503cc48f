// cmake --install into a temporary prefix, then the installed app run from there.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "tests/app/app_fixture.h"

using apptest::App;
namespace fs = std::filesystem;

namespace {

// Tries the PATH folders in order and stops at the first that holds the tool with execute
// permission. Empty entries, as in "/bin::/usr/bin", are skipped.
bool OnPath(const std::string& tool) {
  const char* path = std::getenv("PATH");
  // getenv returns null when PATH is unset, and a string cannot be built from null; the empty text
  // gives no folders, so the answer is false.
  std::stringstream dirs(path ? path : "");
  std::string d;
  while (std::getline(dirs, d, ':'))
    if (!d.empty() && access((fs::path(d) / tool).c_str(), X_OK) == 0) return true;
  return false;
}

TEST_F(App, InstallsIntoAPrefixAndRunsFromThere) {
  const fs::path prefix = dir / "prefix";
  // Installs from the build folder as it stands, so the app must have been built before this test
  // runs.
  auto install = engine::test::RunProcess({CMAKE_COMMAND_PATH, "--install", COOKING_BUILD_DIR, "--prefix", prefix.string()});
  ASSERT_EQ(install.exitCode, 0) << install.out << install.err;

  const fs::path share = prefix / "share";
  // A missing file does not end the loop, so one run names all that are absent.
  for (const fs::path& f : {prefix / "bin/cooking", share / "cooking/catalogue.json",
                            share / "applications/org.cooking.games.desktop",
                            share / "metainfo/org.cooking.games.metainfo.xml",
                            share / "icons/hicolor/scalable/apps/org.cooking.games.svg",
                            share / "icons/hicolor/256x256/apps/org.cooking.games.png",
                            share / "doc/cooking/THIRD_PARTY_NOTICES.md"})
    EXPECT_TRUE(fs::is_regular_file(f)) << f;

  // Run from elsewhere: the packaged data is found beside the executable.
  auto run = engine::test::RunProcess(
      {(prefix / "bin/cooking").string(), "--headless", "--seconds", "1", "--verbose", "--data-dir", (dir / "data").string()},
      {.env = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy", "COOKING_LOG"}, .workDir = "/"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // The line is logged at debug level, hence --verbose above. Matching the path up to the newline
  // proves that the data came from this prefix and not from a longer path that starts the same.
  EXPECT_NE(run.err.find("debug: Packaged data: " + (share / "cooking").string() + "\n"), std::string::npos) << run.err;

  // GTEST_SKIP returns from the test, so the appstreamcli check further down needs both tools to
  // be present. A failure recorded above still counts.
  if (!OnPath("desktop-file-validate")) GTEST_SKIP() << "desktop-file-validate is not installed";
  auto desktop = engine::test::RunProcess({"desktop-file-validate", (share / "applications/org.cooking.games.desktop").string()});
  EXPECT_EQ(desktop.exitCode, 0) << desktop.out << desktop.err;
  EXPECT_EQ(desktop.out + desktop.err, "");  // no hints either

  if (!OnPath("appstreamcli")) GTEST_SKIP() << "appstreamcli is not installed";
  auto meta = engine::test::RunProcess(
      {"appstreamcli", "validate", "--no-net", (share / "metainfo/org.cooking.games.metainfo.xml").string()});
  EXPECT_EQ(meta.exitCode, 0) << meta.out << meta.err;
}

}  // namespace
