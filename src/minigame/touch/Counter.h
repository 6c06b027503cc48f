#pragma once
// Counts up towards a target, with events at chosen values on the way.
#include <vector>

#include "engine/core/core.h"

namespace game::MavoBase::GameUtils::Scripts {

// An event raised when the counter reaches exactly `value`.
struct CounterValueEvent {
  int value = 0;
  engine::Event<> onValueReached;
};

// The counter component; its settings and listeners are scene data.
class Counter : public engine::Behaviour {
 public:
  int currValue = 0;
  int targetValue = 3;
  float targetReachedDelay = 0.0f;  // seconds of game time
  engine::Event<int> onValueIncreased;
  engine::Event<int> onTargetReached;
  std::vector<CounterValueEvent> onValueReachedEvents;

  // Every increase at or past the target raises onTargetReached again; a milestone skipped by
  // a larger step never fires.
  void IncreaseValueBy(int n);
};

}  // namespace game::MavoBase::GameUtils::Scripts
