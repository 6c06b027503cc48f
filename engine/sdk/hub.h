#pragma once
// Inside engine_sdk only: the per-engine state behind the registry and the answers.
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/sdk/common.h"

namespace engine::sdk::detail {

struct Services;

// Counts callbacks running on worker threads so tests (and shutdown) can wait for them.
struct WorkerCount {
  std::mutex mu;
  std::condition_variable cv;
  int running = 0;
  void Wait() {
    std::unique_lock l(mu);
    cv.wait(l, [this] { return running == 0; });
  }
};

// Delivers the stand-ins' answers on the main thread at the frame's poll.
class Hub : public System {
 public:
  Hub();
  ~Hub() override;
  // The hub of the running engine (made on first use).
  static Hub& Get();

  void Poll() override;

  // `job` goes to the main-thread queue once `latency` seconds of engine real time passed.
  void Schedule(double latency, std::function<void()> job);
  void RunOnWorker(std::function<void()> fn);
  void WaitWorkers() { workers_->Wait(); }
  void AddTicker(std::weak_ptr<int> life, std::function<void()> fn);

  std::function<WallClock::time_point()> clock;
  Spawner spawner;
  Services& services();

 private:
  struct Timer {
    double due;
    uint64_t seq;
    std::function<void()> job;
  };
  struct Ticker {
    std::weak_ptr<int> life;
    std::function<void()> fn;
  };
  std::mutex mu_;
  std::vector<Timer> timers_;
  uint64_t seq_ = 0;
  std::vector<Ticker> tickers_;
  std::shared_ptr<WorkerCount> workers_ = std::make_shared<WorkerCount>();
  std::unique_ptr<Services> services_;
};

}  // namespace engine::sdk::detail
