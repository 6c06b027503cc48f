/*
 * Turns each animation of a model into a clip, splitting its channels into one scalar curve per
 * component, bound by node path and property name. Slopes are computed here from neighbouring
 * keys, so the curves carry the interpolation mode in their tangents. The names must match
 * registered animatable properties, since binding looks them up by string.
 */
#include "engine/anim/model_clips.h"

#include <cmath>

#include "engine/anim/properties.h"
#include "engine/core/transform.h"
#include "engine/render/skinned_mesh_renderer.h"

namespace engine {

std::vector<std::shared_ptr<AnimationClip>> AnimationClipsOf(const Model& model) {
  std::vector<std::shared_ptr<AnimationClip>> out;
  for (const ModelAnimation& a : model.animations) {
    auto clip = std::make_shared<AnimationClip>(a.name);
    float length = 0.0f;
    for (const ModelChannel& c : a.channels) {
      std::string path = model.PathOf(c.node);
      const size_t keys = c.times.size();
      // Straight lines between keys, as glTF's LINEAR is (rotations component-wise, then
      // normalised when set); STEP holds each value.
      auto curve = [&](int channel) {
        AnimationCurve curve;
        for (size_t k = 0; k < keys; ++k) {
          // Values are interleaved, c.width floats per key: with width 3, channel 1 of key 2 is at
          // 2 * 3 + 1 = 7.
          float t = c.times[k], v = c.values[k * static_cast<size_t>(c.width) + static_cast<size_t>(channel)];
          float out = AnimationCurve::kStepped, in = 0.0f;
          if (!c.step && k + 1 < keys) {
            float dt = c.times[k + 1] - t;
            // Keys sharing a time get slope 0 instead of a division by zero.
            out = dt > 0 ? (c.values[(k + 1) * static_cast<size_t>(c.width) + static_cast<size_t>(channel)] - v) / dt : 0.0f;
          }
          if (!c.step && k > 0) {
            float dt = t - c.times[k - 1];
            in = dt > 0 ? (v - c.values[(k - 1) * static_cast<size_t>(c.width) + static_cast<size_t>(channel)]) / dt : 0.0f;
          }
          if (c.step) in = 0.0f;
          if (!c.step && k + 1 == keys) out = 0.0f;
          // A later key at the same time replaces the earlier one, so the curve may hold fewer
          // keys than the channel.
          curve.AddKey(Keyframe(t, v, in, out));
        }
        return curve;
      };
      static const char* kXyzw[] = {"x", "y", "z", "w"};
      switch (c.path) {
        case ModelChannel::Path::Translation:
          for (int i = 0; i < 3; ++i) clip->SetCurve<Transform>(path, std::string("localPosition.") + kXyzw[i], curve(i));
          break;
        case ModelChannel::Path::Scale:
          for (int i = 0; i < 3; ++i) clip->SetCurve<Transform>(path, std::string("localScale.") + kXyzw[i], curve(i));
          break;
        case ModelChannel::Path::Rotation:
          for (int i = 0; i < 4; ++i) clip->SetCurve<Transform>(path, std::string("localRotation.") + kXyzw[i], curve(i));
          break;
        case ModelChannel::Path::Weights:
          // Properties are registered for the first kAnimatedBlendShapes shapes, so further
          // weights get no curve.
          for (int i = 0; i < c.width && i < kAnimatedBlendShapes; ++i)
            clip->SetCurve<SkinnedMeshRenderer>(path, BlendShapeProperty(i), curve(i));
          break;
      }
      // Channels may end at different times; the clip lasts until the latest final key.
      if (!c.times.empty()) length = std::max(length, c.times.back());
    }
    clip->set_length(length);
    out.push_back(std::move(clip));
  }
  return out;
}

}  // namespace engine
