/*
 * Start-up code that fills in what a tracing canvas lacks, setting a value only where it is absent
 * or switched off.
 */
#include "drawing/curve_tracing/TraceHelpers.h"

#include "engine/render/camera.h"
#include "engine/ui/canvas.h"

namespace game::Scriblane {

void TraceCanvasHelper::Awake() {
  auto* canvas = GetComponent<engine::Canvas>();
  if (canvas && !canvas->worldCamera) canvas->worldCamera = engine::Camera::main();
}

void EventSystemHelper::Awake() {
  if (!eventSystem) eventSystem = GetComponent<engine::EventSystem>();
  if (!eventSystem) eventSystem = engine::EventSystem::current();
  if (!eventSystem) {
    eventSystem = gameObject()->AddComponent<engine::EventSystem>();
    engine::log::Debug("EventSystemHelper: added an event system to " + gameObject()->name());
  }
  // Applies to a found system as well as an added one, so one left disabled is switched on.
  if (!eventSystem->enabled()) eventSystem->set_enabled(true);
}

}  // namespace game::Scriblane
