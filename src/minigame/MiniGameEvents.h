#pragma once
// Events a mini-game's scene wiring raises in order, at once or after a delay.
#include <vector>

#include "engine/core/core.h"

namespace game::MavoBase::Core::Scripts {

// Raises its events one after another, or one of them by index.
class EventSequence : public engine::Behaviour {
 public:
  std::vector<engine::Event<>> events;
  void InvokeEventSequence();
  // An index outside the list is an error (thrown through the callback boundary) and raises nothing.
  void InvokeAtIndex(int index);
};

// Raises its event when asked.
class ImplicitEvent : public engine::Behaviour {
 public:
  engine::Event<> event;
  void Invoke();
};

// Raises its event after a delay; overlapping requests raise it once, at the first deadline.
class DelayedEvent : public ImplicitEvent {
 public:
  float delayInSeconds = 0;
  bool invokeAtStart = true;
  engine::Coroutine _pendingRoutine;

  void Start() override;
  void InvokeDelayedEvent();
  void InvokeDelayedEvent(float delay);

 private:
  engine::Routine Wait(float delay, int id);
  int pendingId_ = 0, nextId_ = 0;
};

}  // namespace game::MavoBase::Core::Scripts
