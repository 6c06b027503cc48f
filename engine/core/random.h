#pragma once
// The one global generator: integer ranges exclude the top, float ranges include it.
#include <cstdint>
#include <random>

#include "engine/core/math.h"

namespace engine {

namespace Random {
void InitState(uint32_t seed);
// [min, max); returns min when max <= min.
int Range(int min, int max);
// [min, max]
float Range(float min, float max);
// [0, 1]
float value();
Vector2 insideUnitCircle();
Vector3 insideUnitSphere();
Vector3 onUnitSphere();
Quaternion rotation();
std::mt19937& Engine();
}  // namespace Random

// A separate generator, seeded from the clock unless a seed is given (for code that makes its
// own generator instead of using the global one).
class SystemRandom {
 public:
  SystemRandom();
  explicit SystemRandom(uint32_t seed) : gen_(seed) {}
  // [0, max)
  int Next(int max);
  // [min, max)
  int Next(int min, int max);
  // [0, 1)
  double NextDouble();

 private:
  std::mt19937 gen_;
};

}  // namespace engine
