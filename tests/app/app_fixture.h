#pragma once
// The built app run in a process of its own, offscreen and without sound, with a fresh folder
// for its data and files that goes away after the test.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/testing/process.h"

namespace apptest {

inline engine::test::ProcessResult RunApp(std::vector<std::string> args, std::vector<std::string> env = {},
                                          std::string workDir = {}) {
  args.insert(args.begin(), COOKING_APP);
  env.insert(env.begin(), {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy", "COOKING_LOG"});
  return engine::test::RunProcess(args, {.env = env, .workDir = workDir});
}

class App : public ::testing::Test {
 protected:
  void SetUp() override {
    // One folder per process too: other checkouts run the same tests at the same time, and the
    // app refuses a data folder another instance holds.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir = std::filesystem::temp_directory_path() / ("cooking_app_" + std::string(info->test_suite_name()) + "_" +
                                                    info->name() + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string Path(const std::string& name) const { return (dir / name).string(); }
  std::filesystem::path dir;
};

}  // namespace apptest
