#pragma once
// Turns one figure's tracing events into the four plain events games and scenes listen to.
#include <string>

#include "drawing/curve_tracing/TraceInput.h"
#include "engine/core/core.h"

namespace game::MavoBase::Core::GameTemplates::Tracing {

class TracingGameManager : public engine::Behaviour {
 public:
  bool _showLogs = false;
  engine::Event<> OnTraceStart;
  engine::Event<> OnTraceComplete;
  engine::Event<> OnPointerDown;
  engine::Event<> OnPointerUp;
  engine::Ref<Scriblane::TraceInput> _traceInput;

  // Drags never break while the child holds the brush.
  void BrushObject_OnPointerDown();
  // Every further drag step breaks at once.
  void BrushObject_OnPointerUp();
  void LogEvent(const std::string& message) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Unsubscribe();
  bool _isFirstClick = true;
  engine::Ref<Scriblane::TraceInput> subscribedTo;
  engine::ListenerToken startToken, cancelToken, finishToken;
};

}  // namespace game::MavoBase::Core::GameTemplates::Tracing
