/*
 * Runs an engine inside a test, with its own data folder, seed and log capture, and moves it on by
 * calling Tick. The stepping methods differ in what ends them: a frame count, engine time, a
 * condition or the wall clock. Log lines reach a locked buffer through a sink, and the query
 * methods read them under the same lock. The data path, random state and log echo are
 * process-wide, so harnesses should not overlap.
 */
#include "engine/testing/harness.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <mutex>

namespace engine::test {

struct Harness::LogBuffer {
  mutable std::mutex mu;
  std::vector<log::Line> lines;
};

std::filesystem::path MakeTempDir(std::string_view label) {
  static std::atomic<int> counter{0};
  // The process id separates concurrent runs and the counter separates folders within one run;
  // anything left by an earlier process with the same id is removed below.
  auto base = std::filesystem::temp_directory_path() / ("cooking-" + std::string(label) + "-" +
                                                        std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(base);
  std::filesystem::create_directories(base);
  return base;
}

Harness::Harness(HarnessOptions options) : options_(options), log_(std::make_shared<LogBuffer>()) {
  dataDir_ = MakeTempDir("test");
  log::SetEchoToStderr(options_.echoLog);
  // The sink shares ownership of the buffer, so it does not depend on the harness's own pointer.
  auto buf = log_;
  sinkId_ = log::AddSink([buf](const log::Line& l) {
    std::lock_guard lock(buf->mu);
    buf->lines.push_back(l);
  });
  Application::SetPersistentDataPath(dataDir_.string());
  Random::InitState(options_.seed);
  runtime_ = std::make_unique<Runtime>();
}

Harness::~Harness() {
  // The runtime goes first, while the sink and data folder still exist for whatever its shutdown
  // logs or writes.
  runtime_.reset();
  log::RemoveSink(sinkId_);
  log::SetEchoToStderr(true);
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(dataDir_, ec);
  Application::SetPersistentDataPath("");
}

void Harness::Step(int frames) {
  for (int i = 0; i < frames; ++i) runtime_->Tick(options_.frameSeconds);
}

void Harness::Advance(double seconds) {
  // The tiny slack absorbs rounding: sixty steps of 1/60 may sum to just under 1, which would
  // otherwise cost a 61st frame.
  double target = Time::realtimeSinceStartup() + seconds - 1e-9;
  while (Time::realtimeSinceStartup() < target) runtime_->Tick(options_.frameSeconds);
}

bool Harness::StepUntil(const std::function<bool()>& done, double maxSeconds) {
  double limit = Time::realtimeSinceStartup() + maxSeconds;
  while (!done()) {
    if (Time::realtimeSinceStartup() >= limit) return false;
    runtime_->Tick(options_.frameSeconds);
  }
  return true;
}

bool Harness::StepUntilReal(const std::function<bool()>& done, double realSeconds) {
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  auto end = last + std::chrono::duration<double>(realSeconds);
  while (!done()) {
    auto now = Clock::now();
    if (now > end) return false;
    // Each frame takes the wall-clock time since the last one, so the engine's real-time
    // clock agrees with the threads it waits for.
    runtime_->Tick(std::chrono::duration<double>(now - last).count());
    // Taken before the tick, so the time the tick itself used counts towards the next frame.
    last = now;
    std::this_thread::yield();
  }
  return true;
}

bool Harness::LoadScene(std::string_view name) {
  auto op = SceneManager::LoadSceneAsync(name);
  if (!op) return false;
  return StepUntil([&] { return op->isDone(); }, 5.0);
}

std::vector<log::Line> Harness::logLines() const {
  std::lock_guard lock(log_->mu);
  return log_->lines;
}

bool Harness::LogContains(std::string_view text) const { return LogCount(text) > 0; }

// Counts matching lines, not occurrences; an empty text matches every line.
int Harness::LogCount(std::string_view text) const {
  std::lock_guard lock(log_->mu);
  int n = 0;
  for (auto& l : log_->lines)
    if (l.text.find(text) != std::string::npos) ++n;
  return n;
}

void Harness::ClearLog() {
  std::lock_guard lock(log_->mu);
  log_->lines.clear();
}

}  // namespace engine::test
