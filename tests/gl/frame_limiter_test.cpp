#include "engine/platform/frame_limiter.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace std::chrono_literals;
using Clock = FrameLimiter::Clock;

TEST(FrameLimiter, PacesFramesAtTheTargetRate) {
  FrameLimiter l;
  Clock::time_point t0{};
  auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
  struct Case {
    double endMs;   // when the frame ends, from t0
    double waitMs;  // the wait asked for
  };
  // 50 fps: deadlines every 20 ms from the first frame's end.
  const Case cases[] = {{0, 20}, {25, 15}, {40, 20}, {61, 19}, {140, 0}, {150, 10}};
  for (const Case& c : cases) {
    auto now = t0 + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::milli>(c.endMs));
    EXPECT_NEAR(ms(l.Delay(now, 50)), c.waitMs, 0.01) << "frame ending at " << c.endMs;
  }
}

TEST(FrameLimiter, NoRateMeansSixty) {
  FrameLimiter a, b;
  Clock::time_point t0{};
  EXPECT_EQ(a.Delay(t0, -1), b.Delay(t0, 60));
  EXPECT_EQ(a.Delay(t0 + 1ms, 0), b.Delay(t0 + 1ms, 60));
}
