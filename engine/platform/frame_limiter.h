#pragma once
// Paces the main loop at a target frame rate: each frame gets a deadline one period after the
// last; a loop that falls more than a period behind starts afresh instead of racing to catch up.
#include <chrono>

namespace engine {

class FrameLimiter {
 public:
  using Clock = std::chrono::steady_clock;
  // The rate used when the app sets none (Application::targetFrameRate() <= 0).
  static constexpr int kDefaultFrameRate = 60;

  // How long to wait at `now`, the end of a frame, before the next one starts.
  Clock::duration Delay(Clock::time_point now, int targetFrameRate);
  // Forget the schedule (after a pause, say).
  void Reset() { started_ = false; }

 private:
  Clock::time_point next_{};
  bool started_ = false;
};

}  // namespace engine
