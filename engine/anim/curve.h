#pragma once
// Keyframed float curves (cubic Hermite between keys), the value tracks of animation clips.
#include <initializer_list>
#include <limits>
#include <utility>
#include <vector>

namespace engine {

// A value at a time, with the slopes on either side.
struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  // Slopes on either side of the key; an infinite out-tangent holds the value until the next key.
  float inTangent = 0.0f;
  float outTangent = 0.0f;
  constexpr Keyframe() = default;
  constexpr Keyframe(float t, float v) : time(t), value(v) {}
  constexpr Keyframe(float t, float v, float in, float out) : time(t), value(v), inTangent(in), outTangent(out) {}
};

// A float over time through its keys.
class AnimationCurve {
 public:
  AnimationCurve() = default;
  AnimationCurve(std::initializer_list<Keyframe> keys);
  explicit AnimationCurve(std::vector<Keyframe> keys);

  static AnimationCurve Constant(float timeStart, float timeEnd, float value);
  static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
  static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
  // Straight segments through (time, value) points.
  static AnimationCurve Piecewise(std::initializer_list<std::pair<float, float>> points);
  // Holds each value until the next point's time (sprite swaps, on/off flags).
  static AnimationCurve Steps(std::initializer_list<std::pair<float, float>> points);

  // Value at `time`; before the first key and after the last the end values hold.
  float Evaluate(float time) const;
  // Inserts keeping the keys sorted; a key at an existing time replaces it. Returns its index.
  int AddKey(Keyframe key);
  int AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }
  const std::vector<Keyframe>& keys() const { return keys_; }
  int length() const { return static_cast<int>(keys_.size()); }
  // Time of the last key (0 without keys).
  float duration() const { return keys_.empty() ? 0.0f : keys_.back().time; }

  static constexpr float kStepped = std::numeric_limits<float>::infinity();

 private:
  void Sort();
  std::vector<Keyframe> keys_;
};

}  // namespace engine
