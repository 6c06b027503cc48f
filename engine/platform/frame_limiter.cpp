#include "engine/platform/frame_limiter.h"

namespace engine {

FrameLimiter::Clock::duration FrameLimiter::Delay(Clock::time_point now, int fps) {
  if (fps <= 0) fps = kDefaultFrameRate;
  auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
  if (!started_) {
    started_ = true;
    next_ = now;
  }
  next_ += period;
  if (next_ < now - period) next_ = now;  // too far behind: no burst of short frames
  return next_ > now ? next_ - now : Clock::duration::zero();
}

}  // namespace engine
