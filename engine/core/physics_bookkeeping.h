#pragma once
// What the 2D and the 3D physics keep alike about the objects in their worlds: which behaviours
// hear an object's contacts, and which bodies and colliders moved since the last sync.
#include <cstdint>
#include <vector>

#include "engine/core/receiver_cache.h"
#include "engine/core/gameobject.h"

namespace engine::detail {

// Behaviours on `go` with the hook bit `hook` that `keep` accepts.
template <class Keep>
void RefreshReceivers(ReceiverCache& rc, GameObject* go, uint32_t hook, Keep keep) {
  // Components come and go only with the hierarchy's version.
  const uint64_t version = HierarchyVersion();
  if (rc.version == version && rc.count >= 0) return;
  rc.version = version;
  const auto& comps = go->components();
  int n = static_cast<int>(comps.size());
  uint64_t last = comps.empty() ? 0 : comps.back()->creationOrder();
  if (n == rc.count && last == rc.last) return;
  rc.list.clear();
  for (auto& c : comps) {
    if (!(c->hookMask() & hook)) continue;
    auto* b = dynamic_cast<Behaviour*>(c.get());
    if (b && keep(b)) rc.list.emplace_back(b);
  }
  rc.count = n;
  rc.last = last;
}

// A collider's receivers are those on its own object, then those on its body's object when the
// body sits elsewhere (`body` is then that object's cache, else null).
struct ColliderReceivers {
  ReceiverCache& own;
  GameObject* ownObject;
  ReceiverCache* body;
  GameObject* bodyObject;
};

template <class Keep>
bool AnyReceivers(const ColliderReceivers& r, uint32_t hook, Keep keep) {
  RefreshReceivers(r.own, r.ownObject, hook, keep);
  if (!r.own.list.empty()) return true;
  if (!r.body) return false;
  RefreshReceivers(*r.body, r.bodyObject, hook, keep);
  return !r.body->list.empty();
}

template <class Keep>
void CollectReceivers(const ColliderReceivers& r, uint32_t hook, Keep keep, std::vector<Ref<Behaviour>>& out) {
  out.clear();
  RefreshReceivers(r.own, r.ownObject, hook, keep);
  out.insert(out.end(), r.own.list.begin(), r.own.list.end());
  if (!r.body) return;
  RefreshReceivers(*r.body, r.bodyObject, hook, keep);
  out.insert(out.end(), r.body->list.begin(), r.body->list.end());
}

// Objects marked for the next sync. Each keeps its place in the list in `Slot` (-1 when not in
// it), so a second mark costs nothing and an unmark is a swap with the last.
template <class T, int T::*Slot>
class MarkList {
 public:
  void Mark(T* x) {
    if (x->*Slot >= 0) return;
    x->*Slot = static_cast<int>(items_.size());
    items_.push_back(x);
  }
  void Unmark(T* x) {
    if (x->*Slot < 0) return;
    T* last = items_.back();
    items_[static_cast<size_t>(x->*Slot)] = last;
    last->*Slot = x->*Slot;
    items_.pop_back();
    x->*Slot = -1;
  }
  // Hands over each marked object, unmarked first; marks made meanwhile are handed over too.
  template <class F>
  void Drain(F&& f) {
    for (size_t i = 0; i < items_.size(); ++i) {
      T* x = items_[i];
      x->*Slot = -1;
      f(x);
    }
    items_.clear();
  }
  bool empty() const { return items_.empty(); }

 private:
  std::vector<T*> items_;
};

}  // namespace engine::detail
