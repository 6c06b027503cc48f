/*
 * Opens one tracing template by index and, when its trace completes, switches the animator back on
 * and hides that template; an index outside the list or an empty slot is logged and changes
 * nothing.
 */
#include "minigame/cooking/TracingGameHandler.h"

#include <string>

namespace game {

void TracingGameHandler::LoadTracingGame(int index) {
  if (index < 0 || index >= static_cast<int>(_tracingGames.size()) || !_tracingGames[static_cast<size_t>(index)]) {
    engine::log::Error("TracingGameHandler on '" + gameObject()->name() + "': no tracing game " +
                       std::to_string(index) + " (" + std::to_string(_tracingGames.size()) + " games)");
    return;
  }
  auto* game = _tracingGames[static_cast<size_t>(index)].get();
  game->gameObject()->SetActive(true);
  // Captured as a Ref, so the listener can check that the template still exists before hiding it.
  engine::Ref<MavoBase::Core::GameTemplates::Tracing::TracingGameManager> traced(game);
  game->OnTraceComplete.AddListener(this, [this, traced] {
    if (_animator) _animator->set_enabled(true);
    if (traced) traced->gameObject()->SetActive(false);
  });
}

void TracingGameHandler::UnloadAllTracingGames() {
  for (auto& g : _tracingGames)
    if (g) g->gameObject()->SetActive(false);
}

}  // namespace game
