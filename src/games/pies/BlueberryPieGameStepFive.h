#pragma once
// Blueberry pie step five: the finished pie of the chosen pan type is served.
#include <vector>

#include "games/pies/BlueberryPieGameBase.h"

namespace game::BlueberryPieGame {

class BlueberryPieGameStepFive : public BlueberryPieGameBase {
 public:
  // In pan-type order: 0 heart, 1 rectangle, 2 circle.
  std::vector<engine::Ref<engine::GameObject>> _pies;

  void Start() override;
};

}  // namespace game::BlueberryPieGame
