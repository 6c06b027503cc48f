#pragma once
// Colour gradients (colour and alpha keys) and the "constant or random between two" values that
// particle systems and trails take.
#include <vector>

#include "engine/core/math.h"

namespace engine {

// A colour at a time (0..1) of a gradient.
struct GradientColorKey {
  Color color;
  float time = 0;
  GradientColorKey() = default;
  GradientColorKey(Color c, float t) : color(c), time(t) {}
};

// An alpha at a time (0..1) of a gradient.
struct GradientAlphaKey {
  float alpha = 1;
  float time = 0;
  GradientAlphaKey() = default;
  GradientAlphaKey(float a, float t) : alpha(a), time(t) {}
};

enum class GradientMode { Blend, Fixed };

// Starts white, opaque at both ends.
class Gradient {
 public:
  Gradient();
  Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
  // Keys are sorted by time; an empty list counts as white / opaque.
  void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
  const std::vector<GradientColorKey>& colorKeys() const { return colorKeys_; }
  const std::vector<GradientAlphaKey>& alphaKeys() const { return alphaKeys_; }
  GradientMode mode = GradientMode::Blend;
  // Colour at t in 0..1: linear between keys (Blend) or the first key at or after t (Fixed).
  Color Evaluate(float t) const;

 private:
  std::vector<GradientColorKey> colorKeys_;
  std::vector<GradientAlphaKey> alphaKeys_;
};

enum class ParticleSystemGradientMode { Color, TwoColors };

// One colour, or a random blend between two (one draw per use).
struct MinMaxGradient {
  ParticleSystemGradientMode mode = ParticleSystemGradientMode::Color;
  Color color = Color::white();
  Color colorMin = Color::white();
  Color colorMax = Color::white();
  MinMaxGradient() = default;
  MinMaxGradient(Color c) : color(c), colorMin(c), colorMax(c) {}  // NOLINT: a colour converts
  MinMaxGradient(Color a, Color b) : mode(ParticleSystemGradientMode::TwoColors), color(b), colorMin(a), colorMax(b) {}
  // `random` in 0..1.
  Color Evaluate(float random) const {
    return mode == ParticleSystemGradientMode::TwoColors ? Color::Lerp(colorMin, colorMax, random) : color;
  }
};

enum class ParticleSystemCurveMode { Constant, TwoConstants };

// A constant, or a random value between two (one draw per use).
struct MinMaxCurve {
  ParticleSystemCurveMode mode = ParticleSystemCurveMode::Constant;
  float constant = 0;
  float constantMin = 0;
  float constantMax = 0;
  MinMaxCurve() = default;
  MinMaxCurve(float c) : constant(c), constantMin(c), constantMax(c) {}  // NOLINT: a number converts
  MinMaxCurve(float a, float b) : mode(ParticleSystemCurveMode::TwoConstants), constant(b), constantMin(a), constantMax(b) {}
  float Evaluate(float random) const {
    return mode == ParticleSystemCurveMode::TwoConstants ? Mathf::Lerp(constantMin, constantMax, random) : constant;
  }
  float Max() const { return mode == ParticleSystemCurveMode::TwoConstants ? std::max(constantMin, constantMax) : constant; }
};

}  // namespace engine
