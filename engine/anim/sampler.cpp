/*
 * Resolves clip tracks to objects, blends the sampled values and writes them back. For each layer,
 * SampleClip calls must sit between BeginLayer and EndLayer, with Write following the last layer.
 * Blend state lives in per-channel slots that persist between updates, while the values being
 * written are copied to a thread-local buffer before setters run. Events take a separate path:
 * CollectEvents gathers them and DispatchEvent sends them.
 */
#include "engine/anim/detail/sampler.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/gameobject.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scratch_stack.h"

namespace engine::anim_detail {
namespace {

// Both letter sets map to the same indices, so "color.y" is read as "color.g".
int ChannelOf(char c) {
  switch (c) {
    case 'x': case 'r': return 0;
    case 'y': case 'g': return 1;
    case 'z': case 'b': return 2;
    case 'w': case 'a': return 3;
    default: return -1;
  }
}

void WarnUnknown(const CurveBinding& b) {
  // Once per name and engine run.
  static std::set<std::string> warned;
  static const bool resets = RegisterProgramLoad([] { warned.clear(); });
  (void)resets;
  std::string key = std::string(b.type.name()) + "|" + b.propertyName;
  if (warned.insert(key).second)
    log::Warning("Animation: nothing animatable named '" + b.propertyName + "' on " + b.type.name());
}

// Tries the whole name first, then splits off a one-letter channel: "localPosition.y" becomes
// "localPosition" with channel 1. A failure gives an empty BoundTrack, which SampleClip skips. An
// unknown property is logged, a missing object or component is not.
BoundTrack Resolve(GameObject* root, const CurveBinding& b, bool object) {
  BoundTrack t;
  const AnimatableProperty* prop = AnimatableProperties::Find(b.type, b.propertyName);
  int ch = 0;
  if (!prop && !object) {
    auto dot = b.propertyName.rfind('.');
    if (dot != std::string::npos && dot + 2 == b.propertyName.size()) {
      prop = AnimatableProperties::Find(b.type, std::string_view(b.propertyName).substr(0, dot));
      ch = ChannelOf(b.propertyName.back());
      if (prop && (ch < 0 || ch >= prop->channels)) prop = nullptr;
    }
  } else if (prop && !object && prop->channels != 1) {
    prop = nullptr;  // a vector property needs a channel
  }
  if (prop && object != (prop->channels == 0)) prop = nullptr;
  if (!prop) {
    WarnUnknown(b);
    return t;
  }
  GameObject* go = root;
  if (!b.path.empty()) {
    Transform* tr = root->transform()->Find(b.path);
    go = tr ? tr->gameObject() : nullptr;
  }
  if (!go) return t;
  Object* target = prop->find(go);
  if (!target) return t;
  t.target = Ref<Object>(target);
  t.prop = prop;
  t.channel = ch;
  return t;
}

}  // namespace

const BoundClip& BindingCache::Get(GameObject* root, const AnimationClip& clip) {
  BoundClip& bc = map_[&clip];
  // Clips are keyed by address, which a new clip may reuse after the old one is destroyed; the
  // instance ID tells them apart.
  if (bc.clipId != clip.GetInstanceID() || bc.version != clip.curveVersion()) {
    bc.clipId = clip.GetInstanceID();
    bc.version = clip.curveVersion();
    bc.floats.clear();
    bc.objects.clear();
    // Unresolved tracks are stored too, keeping each index equal to the clip's track index.
    for (auto& f : clip.floatTracks()) bc.floats.push_back(Resolve(root, f.binding, false));
    for (auto& o : clip.objectTracks()) bc.objects.push_back(Resolve(root, o.binding, true));
  }
  return bc;
}

void SampleClip(BindingCache& cache, GameObject* root, const AnimationClip& clip, float clipTime, float weight,
                Pose& pose) {
  if (!root || !(weight > 0.0f)) return;
  const BoundClip& bc = cache.Get(root, clip);
  auto& floats = clip.floatTracks();
  for (size_t i = 0; i < floats.size() && i < bc.floats.size(); ++i) {
    // An empty target means the track did not resolve or its object is gone, so the curve is not
    // evaluated.
    if (bc.floats[i].target) pose.AddFloat(bc.floats[i], floats[i].curve.Evaluate(clipTime), weight);
  }
  auto& objects = clip.objectTracks();
  for (size_t i = 0; i < objects.size() && i < bc.objects.size(); ++i) {
    if (bc.objects[i].target) pose.AddObject(bc.objects[i], objects[i].ValueAt(clipTime), weight);
  }
}

// --- Pose -------------------------------------------------------------------------------------

void Pose::BeginLayer() {
  // Advancing the stamp makes the layer sums of all slots stale at once; each is zeroed when first
  // used in the new layer.
  if (++stamp_ == 0) ++stamp_;  // 0 is a new slot's
  touched_.clear();
  objTouched_.clear();
}

template <class S>
S& Pose::SlotFor(std::vector<S>& slots, std::unordered_map<Key, size_t, KeyHash>& index, const Key& k,
                 const BoundTrack& t) {
  // The index stores positions, not pointers, because slots move as the vector grows.
  auto [it, added] = index.try_emplace(k, slots.size());
  if (added) {
    S s;
    s.target = t.target;
    s.prop = t.prop;
    if constexpr (std::is_same_v<S, Slot>) s.ch = t.channel;
    slots.push_back(std::move(s));
    orderStale_ = true;
  } else if (S& s = slots[it->second]; s.target.get() != k.obj) {
    s.target = t.target;
    orderStale_ = true;
  }
  return slots[it->second];
}

void Pose::AddFloat(const BoundTrack& t, float value, float weight) {
  Key k{t.target.get(), t.prop, t.channel};
  Slot& s = SlotFor(slots_, index_, k, t);
  if (s.stamp != stamp_) {
    s.stamp = stamp_;
    s.lsum = 0;
    s.lw = 0;
    touched_.push_back(static_cast<size_t>(&s - slots_.data()));
  }
  // Kept as a weighted sum and a total: 2 at weight 0.25 and 6 at 0.75 give 5 over 1.
  s.lsum += value * weight;
  s.lw += weight;
}

// References cannot be averaged, so the state with the largest weight wins.
void Pose::AddObject(const BoundTrack& t, const std::shared_ptr<Object>& value, float weight) {
  Key k{t.target.get(), t.prop, 0};
  ObjSlot& s = SlotFor(objSlots_, objIndex_, k, t);
  if (s.stamp != stamp_) {
    s.stamp = stamp_;
    s.best.reset();
    s.bestWeight = -1;
    objTouched_.push_back(static_cast<size_t>(&s - objSlots_.data()));
  }
  // Ties go to the later state (the transition's target).
  if (weight >= s.bestWeight) {
    s.best = value;
    s.bestWeight = weight;
  }
}

bool Pose::Take(const Object* target, const AnimatableProperty* prop, int channel, float& value) {
  auto it = index_.find(Key{target, prop, channel});
  if (it == index_.end() || !slots_[it->second].has) return false;
  value = slots_[it->second].value;
  slots_[it->second].has = false;
  return true;
}

void Pose::EndLayer(float layerWeight) {
  float w = std::clamp(layerWeight, 0.0f, 1.0f);
  for (size_t i : touched_) {
    Slot& s = slots_[i];
    if (!(s.lw > 0)) continue;
    // Dividing by the total weight keeps the value's scale when the weights do not add up to 1.
    float lv = s.lsum / s.lw;
    if (s.has) {
      // Over an earlier layer's 10, a value of 20 at weight 0.25 gives 12.5.
      s.value += (lv - s.value) * w;
    } else {
      s.has = w > 0;
      s.value = lv;
      // No earlier layer drives this channel, so the remainder comes from the object's current
      // value, which Write reads.
      s.sceneBlend = w;
    }
  }
  for (size_t i : objTouched_) {
    ObjSlot& s = objSlots_[i];
    if (w > 0) {
      s.value = std::move(s.best);
      s.has = true;
    }
    s.best.reset();
  }
  touched_.clear();
  objTouched_.clear();
}

// Slots and indices must go together, since the indices hold slot positions. stamp_ runs on; new
// slots start at 0, which it never equals.
void Pose::Reset() {
  slots_.clear();
  objSlots_.clear();
  index_.clear();
  objIndex_.clear();
  order_.clear();
  touched_.clear();
  objTouched_.clear();
  orderStale_ = false;
  idleWrites_ = 0;
}

namespace {
struct FloatWrite {
  Ref<Object> target;
  const AnimatableProperty* prop;
  int ch;
  float value, sceneBlend;
};
struct ObjectWrite {
  Ref<Object> target;
  const AnimatableProperty* prop;
  std::shared_ptr<Object> value;
};
struct WriteBuffer {
  std::vector<FloatWrite> floats;
  std::vector<ObjectWrite> objects;
  void clear() {
    floats.clear();
    objects.clear();
  }
};
// The values of the writes under way (a setter may update another animator). They live
// outside every pose: a setter may destroy one.
thread_local ScratchStack<WriteBuffer> t_writes;
}  // namespace

// Setters run in three rounds: floats of other types, object references, then game object floats.
void Pose::Write(const Object* who) {
  auto late = [](const AnimatableProperty* p) { return p->type == typeid(GameObject); };
  if (orderStale_) {
    // Group the channels of one property of one object; flags of game objects go last
    // (switching an object on or off runs its components' callbacks).
    order_.resize(slots_.size());
    for (size_t i = 0; i < order_.size(); ++i) order_[i] = static_cast<uint32_t>(i);
    std::sort(order_.begin(), order_.end(), [&](uint32_t a, uint32_t b) {
      const Slot& x = slots_[a];
      const Slot& y = slots_[b];
      if (late(x.prop) != late(y.prop)) return !late(x.prop);
      if (x.target.rawPtr() != y.target.rawPtr()) return std::less<const Object*>()(x.target.rawPtr(), y.target.rawPtr());
      if (x.prop != y.prop) return std::less<const void*>()(x.prop, y.prop);
      return a < b;
    });
    orderStale_ = false;
  }
  ScratchStack<WriteBuffer>::Scope scope(t_writes);
  WriteBuffer& buf = *scope;
  for (uint32_t i : order_) {
    Slot& s = slots_[i];
    if (!s.has) continue;
    s.has = false;
    buf.floats.push_back({s.target, s.prop, s.ch, s.value, s.sceneBlend});
  }
  for (ObjSlot& s : objSlots_) {
    if (!s.has) continue;
    s.has = false;
    buf.objects.push_back({s.target, s.prop, std::move(s.value)});
  }
  touched_.clear();
  objTouched_.clear();
  // Channels no clip drives any more (objects gone, clips swapped) are let go after a while.
  const size_t known = slots_.size() + objSlots_.size();
  const size_t written = buf.floats.size() + buf.objects.size();
  // With 100 channels known, 24 written counts as idle and 25 restarts the count; the 601st idle
  // write in a row resets. The values are already in the buffer, so none are lost.
  if (known > 64 && 4 * written < known) {
    if (++idleWrites_ > 600) Reset();
  } else {
    idleWrites_ = 0;
  }
  // From here on only the buffer: a setter may destroy the owner of this pose.

  const std::vector<FloatWrite>& floats = buf.floats;
  auto writeFloats = [&](bool lateOnes) {
    for (size_t i = 0; i < floats.size();) {
      const FloatWrite& first = floats[i];
      // Sorting put the channels of one property side by side, so [i, j) becomes a single setter
      // call.
      size_t j = i;
      while (j < floats.size() && floats[j].target.rawPtr() == first.target.rawPtr() && floats[j].prop == first.prop) ++j;
      if (late(first.prop) == lateOnes) {
        // An earlier setter may have destroyed the object.
        if (Object* obj = first.target.get()) {
          float v[4] = {0, 0, 0, 0};
          const AnimatableProperty* prop = first.prop;
          // The setter takes all channels at once: with only localPosition.y animated, x and z
          // must be read first so they are written back unchanged.
          bool needCurrent = static_cast<int>(j - i) < prop->channels;
          for (size_t k = i; k < j; ++k) needCurrent |= floats[k].sceneBlend < 1.0f;
          if (needCurrent && prop->get) Guard("animated property", who, [&] { prop->get(obj, v); });
          for (size_t k = i; k < j; ++k) {
            const FloatWrite& f = floats[k];
            // At blend 0.25, a current 0 and an animated 10 give 2.5.
            v[f.ch] = f.sceneBlend < 1.0f ? v[f.ch] + (f.value - v[f.ch]) * f.sceneBlend : f.value;
          }
          if (prop->set) Guard("animated property", who, [&] { prop->set(obj, v); });
        }
      }
      i = j;
    }
  };
  writeFloats(false);
  for (auto& s : buf.objects) {
    if (Object* obj = s.target.get())
      if (s.prop->setObject) Guard("animated property", who, [&] { s.prop->setObject(obj, s.value); });
  }
  writeFloats(true);
}

// --- events -----------------------------------------------------------------------------------

void CollectEvents(const AnimationClip& clip, double pass, bool looping, double from, double to, bool includeFrom,
                   std::vector<AnimationEvent>& out) {
  const auto& events = clip.events();
  // The negated comparisons also reject NaN.
  if (events.empty() || !(pass > 0) || !(to >= from)) return;
  if (to == from && !includeFrom) return;
  // Leaving out `from` keeps consecutive calls from firing an event twice where one stretch ends
  // and the next begins.
  auto hit = [&](double at) { return (at > from || (includeFrom && at == from)) && at <= to; };
  if (!looping) {
    for (auto& e : events)
      if (hit(e.time / pass)) out.push_back(e);
    return;
  }
  // Each pass k meets the events at k + their place in the pass. A huge step is cut short
  // rather than firing without end.
  constexpr double kMaxPasses = 1000;
  // Starts one pass early because an event at the end of pass k sits at k + 1: from 2 with
  // includeFrom, pass 1 must still be looked at.
  double kLo = std::max(0.0, std::floor(from) - 1.0);
  double kHi = std::floor(to);
  // The cut drops the earliest passes and keeps the latest.
  if (kHi - kLo > kMaxPasses) kLo = kHi - kMaxPasses;
  for (double k = kLo; k <= kHi; k += 1.0) {
    for (auto& e : events) {
      // Event times outside the clip are pulled to the start or end of the pass.
      double at = k + std::clamp(e.time / pass, 0.0, 1.0);
      if (hit(at)) out.push_back(e);
    }
  }
}

void DispatchEvent(GameObject* target, const Object* who, const AnimationEvent& e) {
  // A null target or an event without a function name is a no-op.
  if (!target || e.functionName.empty()) return;
  MessageArgs args = e.args();
  Guard("animation event", who, [&] { target->SendMessage(e.functionName, args, true); });
}

}  // namespace engine::anim_detail
