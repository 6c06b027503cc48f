#pragma once
// Tap in time: an arrow swings along a bar and the child taps when it is over the green area.
// A hit plays a happy state and adds a star, a miss a sad one; then the next level starts with
// a speed, a green-area width and a place drawn from the selected difficulty. Reaching the
// target only logs: scene data decides, through the star panel's event, what ends the game.
#include <string>
#include <vector>

#include "minigame/MiniGame.h"
#include "minigame/StarProgressPanel.h"
#include "templates/tap_in_time/TapInTimeDifficulty.h"
#include "templates/tap_in_time/TapInTimePanel.h"
#include "engine/anim/animator.h"

namespace game::MavoBase::GameTemplates::Tap_In_Time::Scripts {

class TapInTimeMiniGame : public MavoBase::Core::Scripts::MiniGame {
 public:
  engine::Ref<engine::Animator> animator;
  std::vector<std::string> correctAnimations;
  std::vector<std::string> wrongAnimations;
  int gamesLength = 5;
  engine::Ref<MavoBase::Core::Scripts::StarProgressPanel> starProgressPanel;
  bool continuesGamePlay = true;
  float currentSpeed = 1.0f;
  float currentGreenAreaSize = 0.5f;
  float currentGreenAreaPosition = 0.5f;
  std::vector<TapInTimeDifficulty> difficulties;
  int selectedDifficulty = 0;
  engine::Ref<TapInTimePanel> tapInTimePanel;
  bool randomSpeedPerLevel = true;
  bool randomGreenAreaSizePerLevel = true;
  bool randomGreenAreaPositionPerLevel = true;

  // Raised after each tap that ended a level, with whether it was a hit.
  engine::Event<bool> onLevelStopped;

  void Awake() override;
  void Start() override;
  // Bound to the tap input: ends the running level. A tap while no level runs (before the
  // sequence starts the game, or after the last tap without continuesGamePlay) is nothing.
  void OnTap();
  // Ends the level: true on a hit.
  bool StopLevel();
  void StartLevel();
  bool LevelRunning() const { return _levelRunning; }

 private:
  // The selected difficulty; null (logged once) when the index is out of range.
  const TapInTimeDifficulty* Difficulty() const;
  void Play(const std::vector<std::string>& states);
  void OnInit();
  bool _levelRunning = false;
};

}  // namespace game::MavoBase::GameTemplates::Tap_In_Time::Scripts
