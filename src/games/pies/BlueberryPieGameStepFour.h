#pragma once
// Blueberry pie step four (also the apple pie's): the filling into the chosen pan, a dough sheet
// rolled and cut in five traced cuts, ten strips traced onto the pie, baking in the oven and the
// pie onto the plate.
#include <vector>

#include "games/pies/BlueberryPieGameBase.h"

namespace game {
class FollowObject;
}

namespace game::BlueberryPieGame {

class BlueberryPieGameStepFour : public BlueberryPieGameBase {
 public:
  // The pan parts of each pan type, by role.
  enum PanPart { PanShown = 0, StripsHolder = 1, StripTracingHolder = 2, PieInPan = 3, EmptyPan = 4 };
  static constexpr int CutCount = 5;
  static constexpr int StripCount = 10;
  static constexpr float RollingThreshold = 0.7f;

  bool _isApplePieGame = false;
  engine::Ref<engine::Transform> _bowlAnim;
  engine::Ref<::game::FollowObject> _blueberryFollowObjectComponent, _flourFollowObjectComponent;
  engine::Ref<engine::Transform> _itemAnim, _doughAnim, _rollingPinAnim;
  engine::Ref<engine::AudioSource> _rollingPinAudioSource;
  engine::Ref<engine::Transform> _pieAnim, _ovenButtonAnim, _ovenDoorAnim;
  std::vector<engine::Ref<engine::GameObject>> _cuttingTracingGames;
  std::vector<engine::Ref<engine::GameObject>> _heartPans, _rectanglePans, _circlePans;
  int _cuttingIndex = 0;
  int _stripIndex = 0;
  bool _hasInput = false;

  void Awake() override;
  void Start() override;

  // The pan parts of the chosen pan type.
  const std::vector<engine::Ref<engine::GameObject>>& SelectedPans() const;

  void SetupBowl();
  void SetupDough();
  void SetupRollingPin();
  void SetupCuttingGame();
  void SetupStripTracingGame();
  void SetupPieForOven();
  void SetupOvenButton();
  void SetupOvenDoor();
  void SetupPieForPlate();

 private:
  engine::GameObject* Part(int role) const;
};

}  // namespace game::BlueberryPieGame
