#include "engine/anim/detail/sampler.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "engine/core/gameobject.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace engine::anim_detail {
namespace {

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
  if (bc.clipId != clip.GetInstanceID() || bc.version != clip.curveVersion()) {
    bc.clipId = clip.GetInstanceID();
    bc.version = clip.curveVersion();
    bc.floats.clear();
    bc.objects.clear();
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
    if (bc.floats[i].target) pose.AddFloat(bc.floats[i], floats[i].curve.Evaluate(clipTime), weight);
  }
  auto& objects = clip.objectTracks();
  for (size_t i = 0; i < objects.size() && i < bc.objects.size(); ++i) {
    if (bc.objects[i].target) pose.AddObject(bc.objects[i], objects[i].ValueAt(clipTime), weight);
  }
}

// --- Pose -------------------------------------------------------------------------------------

void Pose::BeginLayer() {
  ++stamp_;
  touched_.clear();
  objTouched_.clear();
}

void Pose::AddFloat(const BoundTrack& t, float value, float weight) {
  Key k{t.target.get(), t.prop, t.channel};
  auto [it, added] = index_.try_emplace(k, slots_.size());
  if (added) {
    Slot s;
    s.target = t.target;
    s.prop = t.prop;
    s.ch = t.channel;
    slots_.push_back(std::move(s));
  }
  Slot& s = slots_[it->second];
  if (s.stamp != stamp_) {
    s.stamp = stamp_;
    s.lsum = 0;
    s.lw = 0;
    touched_.push_back(it->second);
  }
  s.lsum += value * weight;
  s.lw += weight;
}

void Pose::AddObject(const BoundTrack& t, const std::shared_ptr<Object>& value, float weight) {
  Key k{t.target.get(), t.prop, 0};
  auto [it, added] = objIndex_.try_emplace(k, objSlots_.size());
  if (added) {
    ObjSlot s;
    s.target = t.target;
    s.prop = t.prop;
    objSlots_.push_back(std::move(s));
  }
  ObjSlot& s = objSlots_[it->second];
  if (s.stamp != stamp_) {
    s.stamp = stamp_;
    s.best.reset();
    s.bestWeight = -1;
    objTouched_.push_back(it->second);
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
    float lv = s.lsum / s.lw;
    if (s.has) {
      s.value += (lv - s.value) * w;
    } else {
      s.has = w > 0;
      s.value = lv;
      s.sceneBlend = w;
    }
  }
  for (size_t i : objTouched_) {
    ObjSlot& s = objSlots_[i];
    if (w > 0) {
      s.value = s.best;
      s.has = true;
    }
  }
  touched_.clear();
  objTouched_.clear();
}

void Pose::Write(const Object* who) {
  auto slots = std::move(slots_);
  auto objSlots = std::move(objSlots_);
  slots_.clear();
  objSlots_.clear();
  index_.clear();
  objIndex_.clear();
  touched_.clear();
  objTouched_.clear();
  // From here on only locals: a setter may destroy the owner of this pose.

  // Group the channels of one property of one object; flags of game objects go last (switching
  // an object on or off runs its components' callbacks).
  std::vector<size_t> order;
  order.reserve(slots.size());
  for (size_t i = 0; i < slots.size(); ++i)
    if (slots[i].has) order.push_back(i);
  auto late = [&](const Slot& s) { return s.prop->type == typeid(GameObject); };
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    const Slot& x = slots[a];
    const Slot& y = slots[b];
    if (late(x) != late(y)) return !late(x);
    if (x.target.rawPtr() != y.target.rawPtr()) return std::less<const Object*>()(x.target.rawPtr(), y.target.rawPtr());
    return std::less<const void*>()(x.prop, y.prop);
  });
  auto writeFloats = [&](bool lateOnes) {
    for (size_t i = 0; i < order.size();) {
      const Slot& first = slots[order[i]];
      size_t j = i;
      while (j < order.size() && slots[order[j]].target.rawPtr() == first.target.rawPtr() &&
             slots[order[j]].prop == first.prop)
        ++j;
      if (late(first) == lateOnes) {
        if (Object* obj = first.target.get()) {
          float v[4] = {0, 0, 0, 0};
          const AnimatableProperty* prop = first.prop;
          bool needCurrent = static_cast<int>(j - i) < prop->channels;
          for (size_t k = i; k < j; ++k) needCurrent |= slots[order[k]].sceneBlend < 1.0f;
          if (needCurrent && prop->get) Guard("animated property", who, [&] { prop->get(obj, v); });
          for (size_t k = i; k < j; ++k) {
            const Slot& s = slots[order[k]];
            v[s.ch] = s.sceneBlend < 1.0f ? v[s.ch] + (s.value - v[s.ch]) * s.sceneBlend : s.value;
          }
          if (prop->set) Guard("animated property", who, [&] { prop->set(obj, v); });
        }
      }
      i = j;
    }
  };
  writeFloats(false);
  for (auto& s : objSlots) {
    if (!s.has) continue;
    if (Object* obj = s.target.get())
      if (s.prop->setObject) Guard("animated property", who, [&] { s.prop->setObject(obj, s.value); });
  }
  writeFloats(true);
}

// --- events -----------------------------------------------------------------------------------

void CollectEvents(const AnimationClip& clip, double pass, bool looping, double from, double to, bool includeFrom,
                   std::vector<AnimationEvent>& out) {
  const auto& events = clip.events();
  if (events.empty() || !(pass > 0) || !(to >= from)) return;
  if (to == from && !includeFrom) return;
  auto hit = [&](double at) { return (at > from || (includeFrom && at == from)) && at <= to; };
  if (!looping) {
    for (auto& e : events)
      if (hit(e.time / pass)) out.push_back(e);
    return;
  }
  // Each pass k meets the events at k + their place in the pass. A huge step is cut short
  // rather than firing without end.
  constexpr double kMaxPasses = 1000;
  double kLo = std::max(0.0, std::floor(from) - 1.0);
  double kHi = std::floor(to);
  if (kHi - kLo > kMaxPasses) kLo = kHi - kMaxPasses;
  for (double k = kLo; k <= kHi; k += 1.0) {
    for (auto& e : events) {
      double at = k + std::clamp(e.time / pass, 0.0, 1.0);
      if (hit(at)) out.push_back(e);
    }
  }
}

void DispatchEvent(GameObject* target, const Object* who, const AnimationEvent& e) {
  if (!target || e.functionName.empty()) return;
  MessageArgs args = e.args();
  Guard("animation event", who, [&] { target->SendMessage(e.functionName, args, true); });
}

}  // namespace engine::anim_detail
