/*
 * Guards the engine's delayed and conditional calls: without a component nothing starts, and an
 * empty action is swapped for one that does nothing, so the engine is not handed an empty
 * function.
 */
#include "common/extensions/BehaviourExtensions.h"

namespace game::Library::Extensions::BehaviourExtensions {

void Invoke(engine::Behaviour* behaviour, std::function<void()> action, float delay, bool realTime) {
  if (!behaviour) return;
  // No action: the routine still runs its wait, then does nothing.
  engine::Invoke(behaviour, action ? std::move(action) : [] {}, delay, realTime);
}

engine::Coroutine WaitUntilAndInvoke(engine::Behaviour* behaviour, std::function<bool()> predicate,
                                     std::function<void()> action) {
  // Without a predicate there is nothing to wait for, so the caller gets an empty coroutine.
  if (!behaviour || !predicate) return {};
  return engine::WaitUntilAndInvoke(behaviour, std::move(predicate), action ? std::move(action) : [] {});
}

}  // namespace game::Library::Extensions::BehaviourExtensions
