/*
 * Steps animation players in the creation order of their owners. While Animate runs, iterating_ is
 * set, so an Add or Remove made by a player never resizes entries_: additions wait in pending_,
 * removals only clear the owner, and both are settled after the loop.
 */
#include "engine/anim/system.h"

#include <algorithm>

#include "engine/core/time.h"

namespace engine {

AnimationSystem& AnimationSystem::Get() { return Runtime::Get().GetOrAddSystem<AnimationSystem>(SystemOrder::Animation); }

AnimationSystem* AnimationSystem::Find() {
  Runtime* rt = Runtime::Current();
  return rt ? rt->GetSystem<AnimationSystem>() : nullptr;
}

// upper_bound places an entry after those of equal order, so equal orders keep the order they were
// added in.
void AnimationSystem::Insert(Entry e) {
  auto it = std::upper_bound(entries_.begin(), entries_.end(), e.order,
                             [](uint64_t o, const Entry& x) { return o < x.order; });
  entries_.insert(it, std::move(e));
}

void AnimationSystem::Add(Behaviour* owner, anim_detail::Player* player) {
  Entry e{Ref<Behaviour>(owner), player, owner->creationOrder()};
  if (iterating_) {
    pending_.push_back(std::move(e));
  } else {
    Insert(std::move(e));
  }
}

void AnimationSystem::Remove(const Behaviour* owner) {
  auto match = [owner](const Entry& e) { return e.owner.rawPtr() == owner; };
  std::erase_if(pending_, match);
  if (iterating_) {
    for (auto& e : entries_)
      if (match(e)) e.owner.reset();
  } else {
    std::erase_if(entries_, match);
  }
}

void AnimationSystem::Animate() {
  float dt = Time::deltaTime();
  iterating_ = true;
  for (size_t i = 0; i < entries_.size(); ++i) {
    Behaviour* b = entries_[i].owner.get();
    if (!b || !b->isActiveAndEnabled()) continue;
    entries_[i].player->StepPlayer(dt);
  }
  iterating_ = false;
  std::erase_if(entries_, [](const Entry& e) { return !e.owner; });
  // Merged only now, so a player added during the loop is first stepped by the next Animate.
  for (auto& e : pending_) Insert(std::move(e));
  pending_.clear();
}

}  // namespace engine
