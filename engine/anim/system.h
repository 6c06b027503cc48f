#pragma once
// The animation stage of the frame (step 9): animators and legacy animations, in creation order.
#include <cstdint>
#include <vector>

#include "engine/core/runtime.h"

namespace engine {

namespace anim_detail {
// What the animation stage steps: an animator or a legacy animation.
class Player {
 public:
  virtual ~Player() = default;
  virtual void StepPlayer(float deltaTime) = 0;
};
}  // namespace anim_detail

// Steps every player in creation order at the animation stage of the frame.
class AnimationSystem : public System {
 public:
  // The running engine's system, added on first use.
  static AnimationSystem& Get();
  static AnimationSystem* Find();

  void Add(Behaviour* owner, anim_detail::Player* player);
  void Remove(const Behaviour* owner);
  void Animate() override;
  size_t playerCount() const { return entries_.size() + pending_.size(); }

 private:
  struct Entry {
    Ref<Behaviour> owner;
    anim_detail::Player* player = nullptr;
    uint64_t order = 0;
  };
  void Insert(Entry e);
  std::vector<Entry> entries_;
  std::vector<Entry> pending_;
  bool iterating_ = false;
};

}  // namespace engine
