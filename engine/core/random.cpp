/*
 * Feeds all global draws from one shared generator, so a number taken by one caller shifts what
 * the next one gets. The points and rotations are built on the float Range. SystemRandom holds its
 * own generator and leaves the shared sequence alone.
 */
#include "engine/core/random.h"

#include <chrono>

namespace engine {
namespace Random {
namespace {
std::mt19937& Gen() {
  // The fixed seed gives the same sequence on each run until the generator is reseeded.
  static std::mt19937 gen(5489u);
  return gen;
}
}  // namespace

std::mt19937& Engine() { return Gen(); }
void InitState(uint32_t seed) { Gen().seed(seed); }

int Range(int min, int max) {
  if (max <= min) return min;
  // The distribution includes both ends, so Range(0, 3) draws 0, 1 or 2.
  std::uniform_int_distribution<int> d(min, max - 1);
  return d(Gen());
}

float Range(float min, float max) {
  if (max <= min) return min;
  // Draw on [0, 1] inclusive so that both ends can come out.
  uint32_t r = Gen()();
  double u = static_cast<double>(r) / static_cast<double>(std::mt19937::max());
  return static_cast<float>(min + (max - min) * u);
}

float value() { return Range(0.0f, 1.0f); }

Vector2 insideUnitCircle() {
  float a = Range(0.0f, 2.0f * Mathf::PI);
  // The square root spreads points evenly by area: a draw of 0.25 gives radius 0.5, which encloses
  // a quarter of the disc.
  float r = std::sqrt(value());
  return {std::cos(a) * r, std::sin(a) * r};
}

Vector3 onUnitSphere() {
  // Slices of equal height cut equal areas from a sphere, so a uniform z covers it evenly.
  float z = Range(-1.0f, 1.0f);
  float a = Range(0.0f, 2.0f * Mathf::PI);
  float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return {r * std::cos(a), r * std::sin(a), z};
}

// Volume grows with the cube of the radius, hence the cube root: 0.125 gives 0.5.
Vector3 insideUnitSphere() { return onUnitSphere() * std::cbrt(value()); }

Quaternion rotation() {
  float u1 = value(), u2 = value() * 2 * Mathf::PI, u3 = value() * 2 * Mathf::PI;
  float a = std::sqrt(1 - u1), b = std::sqrt(u1);
  return glm::normalize(Quaternion(a * std::cos(u2), a * std::sin(u2), b * std::sin(u3), b * std::cos(u3)));
}
}  // namespace Random

SystemRandom::SystemRandom()
    : gen_(static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count())) {}

int SystemRandom::Next(int max) { return Next(0, max); }
int SystemRandom::Next(int min, int max) {
  if (max <= min) return min;
  return std::uniform_int_distribution<int>(min, max - 1)(gen_);
}
double SystemRandom::NextDouble() { return std::uniform_real_distribution<double>(0.0, 1.0)(gen_); }

}  // namespace engine
