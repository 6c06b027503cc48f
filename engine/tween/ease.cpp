/*
 * Turns linear progress into eased progress and translates between curve names and enum values.
 * EvaluateEase pins both ends first and then picks one formula, with the power and bounce curves
 * sharing small helpers. One table of names, indexed by the enum's numeric value, serves both the
 * lookup by value and the parser, so its order has to follow the enum. No state is kept between
 * calls.
 */
#include "engine/tween/ease.h"

#include <array>
#include <cctype>
#include <cmath>
#include <string>

#include "engine/core/log.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;

// Four parabolas that meet at height 1: at t = 1 / 2.75 the first gives 7.5625 / 7.5625 = 1. Each
// later piece is shifted to its own low point, so the dips get shallower: 0.75, 0.9375, 0.984375.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// Plain repeated multiplication; n = 0 gives 1.
float Pow(float t, int n) {
  float r = 1.0f;
  for (int i = 0; i < n; ++i) r *= t;
  return r;
}
float InPow(float t, int n) { return Pow(t, n); }
float OutPow(float t, int n) { return 1.0f - Pow(1.0f - t, n); }
// The halves meet at t = 0.5: for n = 2 the first tends to 2 * 0.25 = 0.5 and the second gives 1 -
// 1 / 2 = 0.5.
float InOutPow(float t, int n) {
  return t < 0.5f ? Pow(2.0f, n - 1) * Pow(t, n) : 1.0f - Pow(-2.0f * t + 2.0f, n) / 2.0f;
}

// Entry i names the enum value i; EaseName and TryParseEase both cast between the two.
constexpr std::array<std::string_view, 34> kNames = {
    "Linear",     "InSine",     "OutSine",     "InOutSine",    "InQuad",    "OutQuad",   "InOutQuad",
    "InCubic",    "OutCubic",   "InOutCubic",  "InQuart",      "OutQuart",  "InOutQuart", "InQuint",
    "OutQuint",   "InOutQuint", "InExpo",      "OutExpo",      "InOutExpo", "InCirc",    "OutCirc",
    "InOutCirc",  "InBack",     "OutBack",     "InOutBack",    "InElastic", "OutElastic", "InOutElastic",
    "InBounce",   "OutBounce",  "InOutBounce", "InFlash",      "OutFlash",  "InOutFlash"};
// Catches a missing or extra name, but not two names in swapped places.
static_assert(kNames.size() == static_cast<size_t>(Ease::InOutFlash) + 1);

// The cast to unsigned char is needed because std::tower-style character functions are undefined
// for negative char values. "Out-Back" becomes "outback".
std::string Folded(std::string_view s) {
  std::string out;
  for (char c : s)
    if (c != ' ' && c != '-' && c != '_' && c != '\t')
      out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  return out;
}

}  // namespace

float EvaluateEase(Ease ease, float t) {
  // Exact ends: a finished tween shows exactly its end value.
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  // The ends are already handled, so the end checks inside single cases below do not change the
  // result.
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1.0f - std::cos(t * kPi / 2.0f);
    case Ease::OutSine: return std::sin(t * kPi / 2.0f);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1.0f) / 2.0f;
    case Ease::InQuad: case Ease::InFlash: return InPow(t, 2);
    case Ease::OutQuad: case Ease::OutFlash: return OutPow(t, 2);
    case Ease::InOutQuad: case Ease::InOutFlash: return InOutPow(t, 2);
    case Ease::InCubic: return InPow(t, 3);
    case Ease::OutCubic: return OutPow(t, 3);
    case Ease::InOutCubic: return InOutPow(t, 3);
    case Ease::InQuart: return InPow(t, 4);
    case Ease::OutQuart: return OutPow(t, 4);
    case Ease::InOutQuart: return InOutPow(t, 4);
    case Ease::InQuint: return InPow(t, 5);
    case Ease::OutQuint: return OutPow(t, 5);
    case Ease::InOutQuint: return InOutPow(t, 5);
    case Ease::InExpo: return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * t - 10.0f);
    case Ease::OutExpo: return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
      if (t <= 0.0f) return 0.0f;
      if (t >= 1.0f) return 1.0f;
      return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
    // The max keeps the argument of the root from going negative, which would give NaN.
    case Ease::InCirc: return 1.0f - std::sqrt(std::max(0.0f, 1.0f - t * t));
    case Ease::OutCirc: return std::sqrt(std::max(0.0f, 1.0f - (t - 1.0f) * (t - 1.0f)));
    case Ease::InOutCirc:
      return t < 0.5f ? (1.0f - std::sqrt(std::max(0.0f, 1.0f - 4.0f * t * t))) / 2.0f
                      : (std::sqrt(std::max(0.0f, 1.0f - (2.0f - 2.0f * t) * (2.0f - 2.0f * t))) + 1.0f) / 2.0f;
    // Dips below zero before rising: at t = 0.5 it is about 0.338 - 0.425 = -0.088.
    case Ease::InBack: return (kBack + 1.0f) * t * t * t - kBack * t * t;
    case Ease::OutBack: {
      float u = t - 1.0f;
      return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack: {
      // The enlarged overshoot still joins at the middle: at t = 0.5 both branches give 0.5.
      constexpr float c = kBack * 1.525f;
      return t < 0.5f ? (4.0f * t * t * ((c + 1.0f) * 2.0f * t - c)) / 2.0f
                      : ((2.0f * t - 2.0f) * (2.0f * t - 2.0f) * ((c + 1.0f) * (2.0f * t - 2.0f) + c) + 2.0f) / 2.0f;
    }
    case Ease::InElastic:
      if (t <= 0.0f) return 0.0f;
      if (t >= 1.0f) return 1.0f;
      // As t nears 1 the angle nears -0.75 * 2 * pi / 3 = -pi / 2, so the sine is -1 and the
      // result runs into 1.
      return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * (2.0f * kPi / 3.0f));
    case Ease::OutElastic:
      if (t <= 0.0f) return 0.0f;
      if (t >= 1.0f) return 1.0f;
      return std::pow(2.0f, -10.0f * t) * std::sin((10.0f * t - 0.75f) * (2.0f * kPi / 3.0f)) + 1.0f;
    case Ease::InOutElastic: {
      if (t <= 0.0f) return 0.0f;
      if (t >= 1.0f) return 1.0f;
      constexpr float c = 2.0f * kPi / 4.5f;
      float s = std::sin((20.0f * t - 11.125f) * c);
      return t < 0.5f ? -(std::pow(2.0f, 20.0f * t - 10.0f) * s) / 2.0f
                      : (std::pow(2.0f, -20.0f * t + 10.0f) * s) / 2.0f + 1.0f;
    }
    case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
  }
  // Reached only by a value outside the enum, which then behaves as linear.
  return t;
}

// An out-of-range value gets the literal name of the present default; change it together with
// kDefaultEase.
std::string_view EaseName(Ease ease) {
  auto i = static_cast<size_t>(ease);
  return i < kNames.size() ? kNames[i] : std::string_view("OutQuad");
}

// Both sides are folded before comparing. Text that folds to nothing, such as "- _", is rejected
// before the search.
std::optional<Ease> TryParseEase(std::string_view text) {
  std::string key = Folded(text);
  if (key.empty()) return std::nullopt;
  for (size_t i = 0; i < kNames.size(); ++i)
    if (Folded(kNames[i]) == key) return static_cast<Ease>(i);
  return std::nullopt;
}

// Empty text also takes the warning path, since TryParseEase returns no value for it.
Ease ParseEase(std::string_view text) {
  if (auto e = TryParseEase(text)) return *e;
  log::Warning("Unknown ease \"" + std::string(text) + "\", using " + std::string(EaseName(kDefaultEase)));
  return kDefaultEase;
}

}  // namespace engine
