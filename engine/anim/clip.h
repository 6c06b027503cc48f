#pragma once
// Animation clips: curves bound to properties of an object tree, and events. A clip is a shared
// asset (held by std::shared_ptr): every animator playing it sees the same curves and events.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/anim/curve.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {

class GameObject;

enum class WrapMode { Default, Once, Loop, PingPong, ClampForever };

// A call by name on the animated object when playback crosses `time` (seconds into the clip).
// The receiving handler picks the argument its signature asks for.
struct AnimationEvent {
  float time = 0.0f;
  std::string functionName;
  int intParameter = 0;
  float floatParameter = 0.0f;
  std::string stringParameter;
  Ref<Object> objectReferenceParameter;
  MessageArgs args() const;
};

// A key of an object curve: from `time` on, the property holds `value` (a sprite, say).
struct ObjectReferenceKeyframe {
  float time = 0.0f;
  std::shared_ptr<Object> value;
};

// Which property a curve drives: the object at `path` below the animated object ("" is the
// object itself, "Arm/Hand" a descendant), its component of `type`, and the property channel.
struct CurveBinding {
  std::string path;
  std::type_index type = typeid(void);
  std::string propertyName;
};

// Curves and events over a length of time, shared by every animator that plays it.
class AnimationClip : public Object {
 public:
  explicit AnimationClip(std::string name = "New Animation");

  // Seconds: the later of the last key and the length set (an events-only clip needs one).
  float length() const;
  void set_length(float seconds) { length_ = seconds; }
  // Loop and PingPong repeat; Once and ClampForever hold the last frame (in an animator; the
  // legacy Animation stops a Once clip at its end).
  WrapMode wrapMode = WrapMode::Once;
  bool isLooping() const { return wrapMode == WrapMode::Loop || wrapMode == WrapMode::PingPong; }

  // A curve without keys removes the binding.
  void SetCurve(std::string path, std::type_index type, std::string propertyName, AnimationCurve curve);
  template <class T>
  void SetCurve(std::string path, std::string propertyName, AnimationCurve curve) {
    SetCurve(std::move(path), typeid(T), std::move(propertyName), std::move(curve));
  }
  void SetObjectCurve(std::string path, std::type_index type, std::string propertyName,
                      std::vector<ObjectReferenceKeyframe> keys);
  template <class T>
  void SetObjectCurve(std::string path, std::string propertyName, std::vector<ObjectReferenceKeyframe> keys) {
    SetObjectCurve(std::move(path), typeid(T), std::move(propertyName), std::move(keys));
  }
  void ClearCurves();

  struct FloatTrack {
    CurveBinding binding;
    AnimationCurve curve;
  };
  struct ObjectTrack {
    CurveBinding binding;
    std::vector<ObjectReferenceKeyframe> keys;  // by time
    const std::shared_ptr<Object>& ValueAt(float time) const;
  };
  const std::vector<FloatTrack>& floatTracks() const { return floats_; }
  const std::vector<ObjectTrack>& objectTracks() const { return objects_; }
  // Changes whenever the curves change (players re-resolve their bindings then).
  uint64_t curveVersion() const { return version_; }

  // Events, kept in time order (equal times in the order added). Changing them during playback
  // takes effect from the next animation update.
  void AddEvent(AnimationEvent e);
  const std::vector<AnimationEvent>& events() const { return events_; }
  void set_events(std::vector<AnimationEvent> events);
  void ClearEvents() { events_.clear(); }

  // Writes the clip's pose at `time` seconds onto `root` and its descendants at once (no events).
  void SampleAnimation(GameObject* root, float time) const;

 private:
  float length_ = 0.0f;
  std::vector<FloatTrack> floats_;
  std::vector<ObjectTrack> objects_;
  std::vector<AnimationEvent> events_;
  uint64_t version_ = 1;
};

// Local clip time for a playback position in loops (1 = one full pass of the clip).
float WrapClipTime(const AnimationClip& clip, double normalizedTime, WrapMode mode);

}  // namespace engine
