/*
 * Builds sorted keyframe lists and samples them with cubic Hermite interpolation. The constructors
 * sort and AddKey inserts in place, so Evaluate can binary search. The factories differ only in
 * the tangents they choose, since the two facing slopes shape each segment.
 */
#include "engine/anim/curve.h"

#include <algorithm>
#include <cmath>

namespace engine {

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) : keys_(keys) { Sort(); }
AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) { Sort(); }

void AnimationCurve::Sort() {
  // Stable, so keys sharing a time keep the order they were given in.
  std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float v) { return AnimationCurve({{t0, v}, {t1, v}}); }

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  if (t0 == t1) return AnimationCurve({{t0, v1}});
  // With both facing tangents equal to the chord slope, the cubic reduces to a straight line.
  float s = (v1 - v0) / (t1 - t0);
  return AnimationCurve({{t0, v0, 0.0f, s}, {t1, v1, s, 0.0f}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  if (t0 == t1) return AnimationCurve({{t0, v1}});
  // Zero slopes at both ends give smoothstep: a quarter of the time covers 0.15625 of the value
  // change.
  return AnimationCurve({{t0, v0}, {t1, v1}});
}

AnimationCurve AnimationCurve::Piecewise(std::initializer_list<std::pair<float, float>> points) {
  std::vector<std::pair<float, float>> p(points);
  std::stable_sort(p.begin(), p.end(), [](auto& a, auto& b) { return a.first < b.first; });
  std::vector<Keyframe> keys;
  for (size_t i = 0; i < p.size(); ++i) {
    float in = 0, out = 0;
    // Points sharing a time keep slope 0 on that side, which avoids dividing by zero.
    if (i > 0 && p[i].first > p[i - 1].first) in = (p[i].second - p[i - 1].second) / (p[i].first - p[i - 1].first);
    if (i + 1 < p.size() && p[i + 1].first > p[i].first)
      out = (p[i + 1].second - p[i].second) / (p[i + 1].first - p[i].first);
    keys.emplace_back(p[i].first, p[i].second, in, out);
  }
  return AnimationCurve(std::move(keys));
}

AnimationCurve AnimationCurve::Steps(std::initializer_list<std::pair<float, float>> points) {
  std::vector<Keyframe> keys;
  for (auto& [t, v] : points) keys.emplace_back(t, v, kStepped, kStepped);
  return AnimationCurve(std::move(keys));
}

int AnimationCurve::AddKey(Keyframe key) {
  auto it = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                             [](const Keyframe& k, float t) { return k.time < t; });
  if (it != keys_.end() && it->time == key.time) {
    *it = key;
  } else {
    it = keys_.insert(it, key);
  }
  return static_cast<int>(it - keys_.begin());
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0.0f;
  // Negated so a NaN time also returns here; past both checks a key lies on either side of `time`.
  if (!(time > keys_.front().time)) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  auto it = std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& b = *it;
  const Keyframe& a = *(it - 1);
  float span = b.time - a.time;
  if (!(span > 0.0f)) return b.value;
  // Must come before the cubic, where an infinite slope times a zero weight would give NaN.
  if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;
  float u = (time - a.time) / span;
  float u2 = u * u, u3 = u2 * u;
  float h00 = 2 * u3 - 3 * u2 + 1, h10 = u3 - 2 * u2 + u, h01 = -2 * u3 + 3 * u2, h11 = u3 - u2;
  // Slopes are per unit of time while u runs from 0 to 1, hence the scaling by span.
  return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

}  // namespace engine
