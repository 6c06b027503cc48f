#pragma once
// Blueberry pie step two: the pan. The dough onto the board, rolled out, a pan chosen, the dough
// into the pan and the pan's edge traced.
#include <vector>

#include "games/pies/BlueberryPieGameBase.h"

namespace game::BlueberryPieGame {

class BlueberryPieGameStepTwo : public BlueberryPieGameBase {
 public:
  engine::Ref<engine::Transform> _doughAnim, _itemAnim, _rollingPinAnim;
  engine::Ref<engine::AudioSource> _rollingPinAudioSource;
  // In pan-type order: 0 heart, 1 rectangle, 2 circle.
  std::vector<engine::Ref<engine::Transform>> _selectionPans, _pans, _tracingGames;
  bool _hasInput = false;

  static constexpr float RollingThreshold = 0.7f;
  // Progress above which lifting the finger finishes the trace.
  static constexpr float TraceDoneProgress = 0.9f;

  void Awake() override;

  void SetupDough();
  void SetupRollingPin();
  void SetupPanSelection();
  void SetupDoughFormation();
  void SetupTracingGame();
};

}  // namespace game::BlueberryPieGame
