/*
 * Reads and adjusts the clocks kept in the runtime's state. During a fixed step, time and
 * deltaTime answer from the fixed clock, while the unscaled values stay those of the frame.
 */
#include "engine/core/time.h"

#include "engine/core/detail/runtime_state.h"

namespace engine::Time {
namespace {
TimeState& T() { return Runtime::Get().state().time; }
}
double time() { return T().inFixed ? T().fixedTime : T().time; }
float deltaTime() { return T().inFixed ? T().fixedDeltaTime : T().deltaTime; }
float unscaledDeltaTime() { return T().unscaledDeltaTime; }
double unscaledTime() { return T().unscaledTime; }
double realtimeSinceStartup() { return T().realtime; }
float fixedDeltaTime() { return T().fixedDeltaTime; }
// The floor keeps the step above zero; NaN also ends up there, because its comparison is false.
void set_fixedDeltaTime(float dt) { T().fixedDeltaTime = dt > 0.0001f ? dt : 0.0001f; }
double fixedTime() { return T().fixedTime; }
float timeScale() { return T().timeScale; }
void set_timeScale(float s) { T().timeScale = s < 0 ? 0 : s; }
int64_t frameCount() { return T().frameCount; }
float maximumDeltaTime() { return T().maximumDeltaTime; }
bool inFixedTimeStep() { return T().inFixed; }
}  // namespace engine::Time
