#pragma once
// The drag steps of a cooking step that animator states open by index.
#include <vector>

#include "engine/core/core.h"

namespace game {

class CookingDragSetup;

class DraggingGameHandler : public engine::Behaviour {
 public:
  std::vector<engine::Ref<CookingDragSetup>> _draggingGames;

  void LoadDraggingGame(int index);
  // Disables the draggable and the target of every step.
  void UnloadAllDraggingGames();
};

}  // namespace game
