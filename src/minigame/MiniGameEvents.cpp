/*
 * Fires events in list order, by index, directly or after a delay. The delayed kind numbers its
 * requests, so a wait that ends can tell whether a different one is pending.
 */
#include "minigame/MiniGameEvents.h"

#include "common/extensions/CustomExtensions.h"

namespace game::MavoBase::Core::Scripts {

void EventSequence::InvokeEventSequence() {
  for (auto& e : events) e.Invoke();
}

// A bad index is reported through ThrowException, with the index and the list's length in the
// message.
void EventSequence::InvokeAtIndex(int index) {
  if (index < 0 || index >= static_cast<int>(events.size()))
    Library::Extensions::CustomExtensions::ThrowException(
        this, engine::Format("Index out of bounds, index: {0}, length: {1}", index, events.size()));
  events[static_cast<size_t>(index)].Invoke();
}

void ImplicitEvent::Invoke() { event.Invoke(); }

void DelayedEvent::Start() {
  if (invokeAtStart) InvokeDelayedEvent();
}

void DelayedEvent::InvokeDelayedEvent() { InvokeDelayedEvent(delayInSeconds); }

void DelayedEvent::InvokeDelayedEvent(float delay) {
  pendingId_ = ++nextId_;
  _pendingRoutine = StartCoroutine(Wait(delay, pendingId_));
}

engine::Routine DelayedEvent::Wait(float delay, int id) {
  co_await engine::WaitForSeconds(delay);
  // The first wait to end takes the pending one (a later request) with it.
  if (pendingId_ != id && _pendingRoutine.IsRunning()) StopCoroutine(_pendingRoutine);
  // Cleared before the event fires, so a listener that asks for a new delay keeps its own pending
  // number.
  pendingId_ = 0;
  event.Invoke();
}

}  // namespace game::MavoBase::Core::Scripts
