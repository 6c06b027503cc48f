#pragma once
// Swap the places of a set of objects at random.
#include <vector>

#include "engine/core/core.h"

namespace game::MavoBase::Core::Scripts {

// Swaps the places of the listed objects at random.
class PositionShuffler : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::Transform>> transforms;
  bool shuffleOnWake = true;
  std::vector<engine::Ref<engine::Transform>> _transforms;
  void Awake() override;
  void Shuffle();
};

// The same over all direct children (inactive ones too), read anew at each call.
class ChildrenPositionShuffler : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::Transform>> _childrenTransforms;
  bool shuffleOnWake = true;
  void Awake() override;
  void Shuffle();
};

}  // namespace game::MavoBase::Core::Scripts
