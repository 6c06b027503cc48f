/*
 * Keeps a clip's curves, object keys and events, and works out clip times from them. The curve
 * setters replace the track with the same path, type and property, so a binding has at most one
 * track of each kind. Changes to curves raise the version players compare; changes to events leave
 * it alone. Object keys and events are sorted on the way in, because later steps binary-search
 * them.
 */
#include "engine/anim/clip.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/detail/sampler.h"

namespace engine {

MessageArgs AnimationEvent::args() const {
  MessageArgs a;
  a.intParameter = intParameter;
  a.floatParameter = floatParameter;
  a.stringParameter = stringParameter;
  a.objectReferenceParameter = objectReferenceParameter.get();
  return a;
}

AnimationClip::AnimationClip(std::string name) { set_name(std::move(name)); }

float AnimationClip::length() const {
  // A set length can only extend the clip: with 2 set and a last key at 3 the result is 3. A zero
  // or negative setting counts as 0.
  float len = length_ > 0.0f ? length_ : 0.0f;
  for (auto& f : floats_) len = std::max(len, f.curve.duration());
  for (auto& o : objects_)
    if (!o.keys.empty()) len = std::max(len, o.keys.back().time);
  return len;
}

void AnimationClip::SetCurve(std::string path, std::type_index type, std::string propertyName, AnimationCurve curve) {
  ++version_;
  auto it = std::find_if(floats_.begin(), floats_.end(), [&](const FloatTrack& t) {
    return t.binding.path == path && t.binding.type == type && t.binding.propertyName == propertyName;
  });
  if (curve.keys().empty()) {
    if (it != floats_.end()) floats_.erase(it);
    return;
  }
  if (it != floats_.end()) {
    it->curve = std::move(curve);
  } else {
    floats_.push_back({CurveBinding{std::move(path), type, std::move(propertyName)}, std::move(curve)});
  }
}

void AnimationClip::SetObjectCurve(std::string path, std::type_index type, std::string propertyName,
                                   std::vector<ObjectReferenceKeyframe> keys) {
  ++version_;
  // Keys with equal times keep their given order, and ValueAt then returns the last of them.
  std::stable_sort(keys.begin(), keys.end(), [](auto& a, auto& b) { return a.time < b.time; });
  auto it = std::find_if(objects_.begin(), objects_.end(), [&](const ObjectTrack& t) {
    return t.binding.path == path && t.binding.type == type && t.binding.propertyName == propertyName;
  });
  if (keys.empty()) {
    if (it != objects_.end()) objects_.erase(it);
    return;
  }
  if (it != objects_.end()) {
    it->keys = std::move(keys);
  } else {
    objects_.push_back({CurveBinding{std::move(path), type, std::move(propertyName)}, std::move(keys)});
  }
}

void AnimationClip::ClearCurves() {
  ++version_;
  floats_.clear();
  objects_.clear();
}

const std::shared_ptr<Object>& AnimationClip::ObjectTrack::ValueAt(float time) const {
  // Finds the first key after `time`; the one before it holds. With keys at 0 and 0.5, time 0.3
  // gives the first and 0.5 the second. A time before the first key also gives the first. There
  // must be a key, which SetObjectCurve ensures by storing no empty track.
  auto it = std::upper_bound(keys.begin(), keys.end(), time,
                             [](float t, const ObjectReferenceKeyframe& k) { return t < k.time; });
  return it == keys.begin() ? keys.front().value : (it - 1)->value;
}

void AnimationClip::AddEvent(AnimationEvent e) {
  auto it = std::upper_bound(events_.begin(), events_.end(), e.time,
                             [](float t, const AnimationEvent& x) { return t < x.time; });
  events_.insert(it, std::move(e));
}

void AnimationClip::set_events(std::vector<AnimationEvent> events) {
  std::stable_sort(events.begin(), events.end(), [](auto& a, auto& b) { return a.time < b.time; });
  events_ = std::move(events);
}

void AnimationClip::SampleAnimation(GameObject* root, float time) const {
  if (!root) return;
  anim_detail::BindingCache cache;
  anim_detail::Pose pose;
  const AnimationClip* self = this;
  // The whole pose is a single layer at full weight, closed before it is written. The cache is
  // local, so bindings are resolved anew on each call.
  pose.BeginLayer();
  anim_detail::SampleClip(cache, root, *self, time, 1.0f, pose);
  pose.EndLayer(1.0f);
  pose.Write(nullptr);
}

float WrapClipTime(const AnimationClip& clip, double t, WrapMode mode) {
  float len = clip.length();
  if (!(len > 0.0f)) return 0.0f;
  if (mode == WrapMode::Default) mode = clip.wrapMode;
  switch (mode) {
    case WrapMode::Loop:
      // Floor also wraps negative positions: with a length of 4, 2.25 gives 1 and -0.25 gives 3. A
      // whole number gives 0, not the end.
      return static_cast<float>((t - std::floor(t)) * len);
    case WrapMode::PingPong: {
      // Odd passes run backwards: 1.25 gives 0.75 of the length, and 3.5 gives u = 1.5, so half of
      // it.
      double u = t - 2.0 * std::floor(t / 2.0);  // [0, 2)
      return static_cast<float>((u <= 1.0 ? u : 2.0 - u) * len);
    }
    default:
      // Also reached by Default when the clip's own mode is Default.
      return static_cast<float>(std::clamp(t, 0.0, 1.0) * len);
  }
}

}  // namespace engine
