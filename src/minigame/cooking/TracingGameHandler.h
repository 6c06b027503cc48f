#pragma once
// The tracing templates of a cooking step that animator states open by index; the animator,
// stopped by the state that asked for the trace, goes on once the trace is complete.
#include <vector>

#include "drawing/tracing/TracingGameManager.h"
#include "engine/anim/animator.h"
#include "engine/core/core.h"

namespace game {

class TracingGameHandler : public engine::Behaviour {
 public:
  engine::Ref<engine::Animator> _animator;
  std::vector<engine::Ref<MavoBase::Core::GameTemplates::Tracing::TracingGameManager>> _tracingGames;

  void LoadTracingGame(int index);
  // Deactivates every tracing template's object.
  void UnloadAllTracingGames();
};

}  // namespace game
