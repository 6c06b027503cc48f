#pragma once
// Delayed and conditional calls on a component, by routines that belong to it.
#include <functional>

#include "engine/core/core.h"

namespace game::Library::Extensions::BehaviourExtensions {

// Calls `action` after `delay` seconds (game time, or real time when `realTime`); a delay of 0
// calls it on a later frame. Stops without calling when the object is deactivated or destroyed.
void Invoke(engine::Behaviour* behaviour, std::function<void()> action, float delay, bool realTime = false);

// Calls `action` once when `predicate` holds, tested once per frame from the next frame on.
engine::Coroutine WaitUntilAndInvoke(engine::Behaviour* behaviour, std::function<bool()> predicate,
                                     std::function<void()> action);

}  // namespace game::Library::Extensions::BehaviourExtensions
