#pragma once
// Hands a bakery step over to a tracing game and gives the step's animator back once the figure
// is traced.
#include <vector>

#include "drawing/tracing/TracingGameManager.h"
#include "engine/anim/animator.h"
#include "engine/core/core.h"

namespace game::Bakery {

class TracingGameHandler : public engine::Behaviour {
 public:
  engine::Ref<engine::Animator> _animator;
  std::vector<engine::Ref<MavoBase::Core::GameTemplates::Tracing::TracingGameManager>> _tracingGames;

  void LoadTracingGame(int index);
};

}  // namespace game::Bakery
