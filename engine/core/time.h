#pragma once
// Clocks of the current frame. Only the engine advances them (tests step them), so nothing
// ever needs to sleep.
#include <cstdint>

namespace engine::Time {
// Game time since start (scaled); inside FixedUpdate, the fixed clock.
double time();
// Seconds of game time this frame (the fixed step inside FixedUpdate).
float deltaTime();
float unscaledDeltaTime();
double unscaledTime();
double realtimeSinceStartup();
float fixedDeltaTime();
void set_fixedDeltaTime(float dt);
double fixedTime();
float timeScale();
void set_timeScale(float s);
int64_t frameCount();
// Longest frame the game clock accepts.
float maximumDeltaTime();
bool inFixedTimeStep();
}  // namespace engine::Time
