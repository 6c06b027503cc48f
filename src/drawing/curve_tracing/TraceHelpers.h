#pragma once
// Set-up helpers of a tracing canvas: its camera and the event system that routes pointers to it.
#include "engine/core/core.h"
#include "engine/input/event_system.h"

namespace game::Scriblane {

// Gives the canvas on its object the main camera when it has none.
class TraceCanvasHelper : public engine::Behaviour {
 public:
  void Awake() override;
};

// Makes sure pointer events reach the canvas: the event system (this object's, else the
// scene's current one) is there and on; without any, one is added to this object.
class EventSystemHelper : public engine::Behaviour {
 public:
  engine::Ref<engine::EventSystem> eventSystem;
  void Awake() override;
};

}  // namespace game::Scriblane
