/*
 * Opens a drag step by its place in the list and closes the whole list at once.
 */
#include "minigame/cooking/DraggingGameHandler.h"

#include <string>

#include "minigame/cooking/CookingDragSetup.h"

namespace game {

void DraggingGameHandler::LoadDraggingGame(int index) {
  // The sign is tested before the cast to size_t, and an empty slot is refused like a bad index.
  if (index < 0 || index >= static_cast<int>(_draggingGames.size()) || !_draggingGames[static_cast<size_t>(index)]) {
    engine::log::Error("DraggingGameHandler on '" + gameObject()->name() + "': no drag step " + std::to_string(index) +
                       " (" + std::to_string(_draggingGames.size()) + " steps)");
    return;
  }
  _draggingGames[static_cast<size_t>(index)]->Initialize();
}

void DraggingGameHandler::UnloadAllDraggingGames() {
  for (auto& g : _draggingGames)
    if (g) g->Finalize();
}

}  // namespace game
