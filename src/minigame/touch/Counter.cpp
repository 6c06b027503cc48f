/*
 * Adds to a running value and raises events in a fixed order: the increase, then milestones equal
 * to the new value, then the target.
 */
#include "minigame/touch/Counter.h"

#include "common/extensions/BehaviourExtensions.h"

namespace game::MavoBase::GameUtils::Scripts {

void Counter::IncreaseValueBy(int n) {
  currValue += n;
  onValueIncreased.Invoke(currValue);
  // Index loop: a listener may add milestones.
  for (size_t i = 0; i < onValueReachedEvents.size(); ++i)
    if (onValueReachedEvents[i].value == currValue) onValueReachedEvents[i].onValueReached.Invoke();
  if (currValue < targetValue) return;
  // The delayed call reads currValue when it fires, so increases made during the wait are included
  // in what listeners receive.
  if (targetReachedDelay != 0.0f)
    Library::Extensions::BehaviourExtensions::Invoke(
        this, [this] { onTargetReached.Invoke(currValue); }, targetReachedDelay);
  else
    onTargetReached.Invoke(currValue);
}

}  // namespace game::MavoBase::GameUtils::Scripts
