/*
 * Relays one trace input's geometry events as argument-free events, logging each when _showLogs is
 * set. Listeners are attached on enable and removed on disable, through tokens kept with the input
 * they belong to. The two brush handlers work the other way and write the input's BreakRange.
 */
#include "drawing/tracing/TracingGameManager.h"

namespace game::MavoBase::Core::GameTemplates::Tracing {

void TracingGameManager::OnEnable() {
  // Dropping old listeners first keeps a repeated enable from doubling every event.
  Unsubscribe();
  Scriblane::TraceInput* input = _traceInput.get();
  if (!input) return;
  subscribedTo = input;
  startToken = input->OnGeometryStart.AddListener(this, [this](Scriblane::Geometry*) {
    // Cleared once and not set again on enable, so after a disable and enable the next start is
    // reported as OnPointerDown.
    if (_isFirstClick) {
      _isFirstClick = false;
      LogEvent("OnTraceStart");
      OnTraceStart.Invoke();
    } else {
      LogEvent("OnPointerDown");
      OnPointerDown.Invoke();
    }
  });
  cancelToken = input->OnGeometryCancel.AddListener(this, [this](Scriblane::Geometry*) {
    LogEvent("OnPointerUp");
    OnPointerUp.Invoke();
  });
  finishToken = input->OnAllGeometryFinish.AddListener(this, [this](Scriblane::Geometry*) {
    LogEvent("OnTraceComplete");
    OnTraceComplete.Invoke();
  });
}

void TracingGameManager::OnDisable() { Unsubscribe(); }

// Taken from the input subscribed to, so a swapped reference cannot leave listeners behind.
void TracingGameManager::Unsubscribe() {
  // If the input is already gone, there is nothing to detach and the tokens are simply reset.
  if (Scriblane::TraceInput* input = subscribedTo.get()) {
    input->OnGeometryStart.RemoveListener(startToken);
    input->OnGeometryCancel.RemoveListener(cancelToken);
    input->OnAllGeometryFinish.RemoveListener(finishToken);
  }
  subscribedTo.reset();
  startToken = cancelToken = finishToken = {};
}

void TracingGameManager::BrushObject_OnPointerDown() {
  if (_traceInput) _traceInput->BreakRange = -1;
}

void TracingGameManager::BrushObject_OnPointerUp() {
  if (_traceInput) _traceInput->BreakRange = 0;
}

void TracingGameManager::LogEvent(const std::string& message) const {
  if (_showLogs) engine::log::Info(message);
}

}  // namespace game::MavoBase::Core::GameTemplates::Tracing
