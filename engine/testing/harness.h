#pragma once
// The headless test harness: a fresh engine per test, a temporary data folder, a seeded random
// generator, a captured log and frame stepping at a fixed step (so tests never sleep).
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/core.h"

namespace engine::test {

// A new empty folder under the system's temporary folder, named for this process: test runs
// side by side (other builds on the machine, repeated runs) never share one.
std::filesystem::path MakeTempDir(std::string_view label);

// The step length, random seed and log echo of a harness.
struct HarnessOptions {
  double frameSeconds = 1.0 / 60.0;
  uint32_t seed = 12345;
  bool echoLog = false;
};

// A fresh engine for one test, stepped by hand.
class Harness {
 public:
  explicit Harness(HarnessOptions options = {});
  ~Harness();
  Harness(const Harness&) = delete;
  Harness& operator=(const Harness&) = delete;

  Runtime& runtime() { return *runtime_; }
  double frameSeconds() const { return options_.frameSeconds; }

  // One frame each of `frameSeconds` real time.
  void Step(int frames = 1);
  // Frames until at least `seconds` of real time have passed.
  void Advance(double seconds);
  // Frames until `done` holds (tested after each frame); false after `maxSeconds`.
  bool StepUntil(const std::function<bool()>& done, double maxSeconds = 10.0);
  // Frames until `done` holds, bounded in real time: for work that runs outside the engine's
  // clock (a loopback server, a worker thread). Each frame lasts the wall-clock time since
  // the previous one, so real-time waits and timeouts follow the wall clock. Yields between
  // frames, never sleeps.
  bool StepUntilReal(const std::function<bool()>& done, double realSeconds = 30.0);
  // Asks for the scene and steps until it is the active scene; false when refused or too slow.
  bool LoadScene(std::string_view name);

  const std::filesystem::path& dataDir() const { return dataDir_; }

  std::vector<log::Line> logLines() const;
  bool LogContains(std::string_view text) const;
  int LogCount(std::string_view text) const;
  void ClearLog();

 private:
  struct LogBuffer;
  HarnessOptions options_;
  std::filesystem::path dataDir_;
  std::shared_ptr<LogBuffer> log_;
  int sinkId_ = 0;
  std::unique_ptr<Runtime> runtime_;
};

}  // namespace engine::test
