/*
 * Activates the tracing game picked by index and, once its trace completes, enables the step's
 * animator and hides that game again.
 */
#include "minigame/bakery/TracingGameHandler.h"

#include "engine/core/log.h"

namespace game::Bakery {

using namespace engine;

void TracingGameHandler::LoadTracingGame(int index) {
  if (index < 0 || index >= static_cast<int>(_tracingGames.size()) || !_tracingGames[index]) {
    log::Warning("Bakery::TracingGameHandler: no tracing game " + std::to_string(index));
    return;
  }
  auto* game = _tracingGames[index].get();
  game->gameObject()->SetActive(true);
  // The listener runs well after this call, so it checks a Ref instead of trusting the pointer.
  Ref<MavoBase::Core::GameTemplates::Tracing::TracingGameManager> ref(game);
  game->OnTraceComplete.AddListener(this, [this, ref] {
    if (auto* a = _animator.get()) a->set_enabled(true);
    if (ref) ref->gameObject()->SetActive(false);
  });
}

}  // namespace game::Bakery
