#pragma once
// Internal to engine/anim: resolving clip bindings on an object tree, blending sampled values
// into a pose, writing it, and finding the events a stretch of playback crossed.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/anim/clip.h"
#include "engine/anim/properties.h"

namespace engine::anim_detail {

// A clip track resolved to the object and property it writes.
struct BoundTrack {
  Ref<Object> target;
  const AnimatableProperty* prop = nullptr;
  int channel = 0;
};

// Every track of one clip resolved on one object tree, for one version of the clip.
struct BoundClip {
  int clipId = 0;
  uint64_t version = 0;
  std::vector<BoundTrack> floats;   // parallel to clip.floatTracks()
  std::vector<BoundTrack> objects;  // parallel to clip.objectTracks()
};

// Bindings of clips on one object tree, resolved on first use. Objects added to the tree later
// are found after Clear (an animator's Rebind).
class BindingCache {
 public:
  const BoundClip& Get(GameObject* root, const AnimationClip& clip);
  void Clear() { map_.clear(); }

 private:
  std::unordered_map<const AnimationClip*, BoundClip> map_;
};

// Values of one update. Within a layer, states blend by weight; a later layer overrides the
// channels it animates by its weight.
class Pose {
 public:
  void BeginLayer();
  void AddFloat(const BoundTrack& t, float value, float weight);
  void AddObject(const BoundTrack& t, const std::shared_ptr<Object>& value, float weight);
  void EndLayer(float layerWeight);
  // The blended value of one channel, taken out of the pose (it is not written); false when the
  // pose has none.
  bool Take(const Object* target, const AnimatableProperty* prop, int channel, float& value);
  // Writes every value and empties the pose. Setters may run game code; nothing of this Pose is
  // touched once the first one runs, so the owner may die meanwhile. The channels stay known
  // (emptied, not forgotten), so the next update of the same clips allocates nothing.
  void Write(const Object* who);

 private:
  struct Key {
    const Object* obj;
    const AnimatableProperty* prop;
    int ch;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const {
      size_t h = std::hash<const void*>()(k.obj);
      h ^= std::hash<const void*>()(k.prop) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
      return h ^ static_cast<size_t>(k.ch);
    }
  };
  struct Slot {
    Ref<Object> target;
    const AnimatableProperty* prop = nullptr;
    int ch = 0;
    bool has = false;
    float value = 0, sceneBlend = 1;
    uint32_t stamp = 0;
    float lsum = 0, lw = 0;
  };
  struct ObjSlot {
    Ref<Object> target;
    const AnimatableProperty* prop = nullptr;
    bool has = false;
    std::shared_ptr<Object> value;
    uint32_t stamp = 0;
    std::shared_ptr<Object> best;
    float bestWeight = -1;
  };
  // The slot of `k` for track `t`, made on first use. A slot whose object died and whose
  // address went to a new one is taken over by it.
  template <class S>
  S& SlotFor(std::vector<S>& slots, std::unordered_map<Key, size_t, KeyHash>& index, const Key& k,
             const BoundTrack& t);
  // Forgets every channel (when most of them were not written for a while).
  void Reset();
  std::vector<Slot> slots_;
  std::vector<ObjSlot> objSlots_;
  std::unordered_map<Key, size_t, KeyHash> index_, objIndex_;
  std::vector<size_t> touched_, objTouched_;
  // Float slots in writing order (see Write); stale when `orderStale_`.
  std::vector<uint32_t> order_;
  bool orderStale_ = false;
  uint32_t stamp_ = 1;
  // Writes since a quarter of the slots or more were written.
  int idleWrites_ = 0;
};

// Samples `clip` at `clipTime` seconds into `pose` with `weight`.
void SampleClip(BindingCache& cache, GameObject* root, const AnimationClip& clip, float clipTime, float weight,
                Pose& pose);

// Appends the events of `clip` met by playback from `from` to `to` (positions in passes of
// `passSeconds`; a looping clip meets each event once per pass): those in (from, to], plus those
// exactly at `from` when `includeFrom` (a state just entered). Backward playback meets none.
void CollectEvents(const AnimationClip& clip, double passSeconds, bool looping, double from, double to,
                   bool includeFrom, std::vector<AnimationEvent>& out);

// Calls the event's handlers on `target` (every component that registered the name).
void DispatchEvent(GameObject* target, const Object* who, const AnimationEvent& e);

}  // namespace engine::anim_detail
