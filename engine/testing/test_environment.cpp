// Compiled into every test program: defaults for the environment the tests run in. A value the
// caller set wins.
#include <cstdlib>

namespace {
const bool kEnvironmentSet = [] {
  ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  // Mesa's software rasterizer on one thread: LeakSanitizer's exit scan now and then crashed while
  // its worker threads were winding down, failing a test that had passed.
  ::setenv("LP_NUM_THREADS", "0", 0);
  return true;
}();
}  // namespace
