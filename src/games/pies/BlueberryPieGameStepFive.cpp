/*
 * Shows the finished pie at the index of the chosen pan; an index outside the list or an empty
 * slot shows nothing.
 */
#include "games/pies/BlueberryPieGameStepFive.h"

namespace game::BlueberryPieGame {

void BlueberryPieGameStepFive::Start() {
  const size_t type = static_cast<size_t>(SelectedPanType);
  if (type < _pies.size() && _pies[type]) _pies[type]->SetActive(true);
}

}  // namespace game::BlueberryPieGame
