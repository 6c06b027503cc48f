/*
 * Keeps a gradient's colour and alpha keys in two separate lists and samples them. Both
 * constructors go through SetKeys, which leaves each list non-empty and sorted by time; Evaluate
 * relies on that when it looks up each list and joins the results.
 */
#include "engine/render/gradient.h"

#include <algorithm>

namespace engine {

Gradient::Gradient() { SetKeys({}, {}); }

Gradient::Gradient(std::vector<GradientColorKey> c, std::vector<GradientAlphaKey> a) { SetKeys(std::move(c), std::move(a)); }

void Gradient::SetKeys(std::vector<GradientColorKey> c, std::vector<GradientAlphaKey> a) {
  if (c.empty()) c = {{Color::white(), 0.0f}, {Color::white(), 1.0f}};
  if (a.empty()) a = {{1.0f, 0.0f}, {1.0f, 1.0f}};
  // Stable, so keys sharing a time keep the order given: two colours at 0.5 make a hard step from
  // the first to the second.
  std::stable_sort(c.begin(), c.end(), [](auto& x, auto& y) { return x.time < y.time; });
  std::stable_sort(a.begin(), a.end(), [](auto& x, auto& y) { return x.time < y.time; });
  colorKeys_ = std::move(c);
  alphaKeys_ = std::move(a);
}

namespace {
// Before the first key and after the last, the end value holds. In Blend, keys at 0.2 and 0.6 with
// t = 0.3 give k = 0.25.
template <class K, class V, class Get>
V EvalKeys(const std::vector<K>& keys, float t, GradientMode mode, Get get) {
  if (t <= keys.front().time) return get(keys.front());
  if (t >= keys.back().time) return get(keys.back());
  for (size_t i = 1; i < keys.size(); ++i) {
    if (t <= keys[i].time) {
      if (mode == GradientMode::Fixed) return get(keys[i]);
      const K& a = keys[i - 1];
      const K& b = keys[i];
      float span = b.time - a.time;
      float k = span > 0 ? (t - a.time) / span : 1.0f;
      return get(a) + (get(b) - get(a)) * k;
    }
  }
  return get(keys.back());
}
}  // namespace

Color Gradient::Evaluate(float t) const {
  t = Mathf::Clamp01(t);
  Color c = EvalKeys<GradientColorKey, Color>(colorKeys_, t, mode, [](const GradientColorKey& k) {
    return Color(k.color.r, k.color.g, k.color.b, 0.0f);
  });
  float a = EvalKeys<GradientAlphaKey, float>(alphaKeys_, t, mode, [](const GradientAlphaKey& k) { return k.alpha; });
  c.a = a;
  return c;
}

}  // namespace engine
