// Compiled into every test program: defaults for the environment the tests run in. A value the
// caller set wins.
#include <cstdlib>

namespace {
const bool kEnvironmentSet = [] {
  ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  // Mesa's software rasterizer draws on the test's own thread: a test keeps to the one processor
  // ctest gives it.
  ::setenv("LP_NUM_THREADS", "0", 0);
  return true;
}();
}  // namespace
