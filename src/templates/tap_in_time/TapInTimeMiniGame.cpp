/*
 * Runs the levels of a timing game: OnInit draws the first values, StartLevel sets the bar moving,
 * and a tap ends the level through StopLevel, which takes hit or miss from the bar. With
 * continuesGamePlay set, StopLevel starts the next level itself. _levelRunning links these steps,
 * so that a tap counts only while a level runs.
 */
#include "templates/tap_in_time/TapInTimeMiniGame.h"

#include "engine/core/log.h"
#include "engine/core/random.h"

namespace game::MavoBase::GameTemplates::Tap_In_Time::Scripts {

using namespace engine;

void TapInTimeMiniGame::Awake() {
  MiniGame::Awake();
  // This only logs; Difficulty() makes the same check and returns null, and the game can still
  // run.
  if (selectedDifficulty < 0 || selectedDifficulty >= static_cast<int>(difficulties.size()))
    log::Error("Selected difficulty is out of range");
  // Here rather than at start: the sequence may start the game in the frame it switches it on.
  onGameInit.AddListener(this, [this] { OnInit(); });
}

void TapInTimeMiniGame::Start() {
  if (auto* panel = starProgressPanel.get()) {
    panel->TargetStars = gamesLength;
    panel->ResetProgress();
    panel->onTargetReached.AddListener(this, [this] {
      log::Info("Target reached : " + std::to_string(starProgressPanel ? starProgressPanel->CurrentProgress() : 0));
    });
  }
}

// The pointer leads into the difficulties vector, so it must not be kept across a change to that
// vector.
const TapInTimeDifficulty* TapInTimeMiniGame::Difficulty() const {
  if (selectedDifficulty < 0 || selectedDifficulty >= static_cast<int>(difficulties.size())) return nullptr;
  return &difficulties[static_cast<size_t>(selectedDifficulty)];
}

void TapInTimeMiniGame::OnInit() {
  // Without a valid difficulty the levels keep the current values.
  if (const TapInTimeDifficulty* d = Difficulty()) {
    currentSpeed = d->GetRandomSpeed();
    currentGreenAreaSize = d->GetRandomGreenAreaSize();
    currentGreenAreaPosition = TapInTimeDifficulty::GetRandomGreenAreaPosition(currentGreenAreaSize);
  }
  StartLevel();
}

void TapInTimeMiniGame::StartLevel() {
  if (const TapInTimeDifficulty* d = Difficulty()) {
    // A value whose per-level flag is off keeps what OnInit drew, or its current value without a
    // valid difficulty.
    if (randomSpeedPerLevel) currentSpeed = d->GetRandomSpeed();
    if (randomGreenAreaSizePerLevel) currentGreenAreaSize = d->GetRandomGreenAreaSize();
  }
  // Drawn after the size, because the width decides how far the centre may move.
  if (randomGreenAreaPositionPerLevel)
    currentGreenAreaPosition = TapInTimeDifficulty::GetRandomGreenAreaPosition(currentGreenAreaSize);
  if (TapInTimePanel* panel = tapInTimePanel.get()) {
    panel->StartMoving(currentSpeed);
    panel->SetGreenAreaSizeAndPosition(currentGreenAreaSize, currentGreenAreaPosition);
  } else {
    log::Error("TapInTimeMiniGame: no bar on " + gameObject()->name());
    // Leaves before the running flag is set, so taps do nothing without a bar.
    return;
  }
  _levelRunning = true;
}

void TapInTimeMiniGame::OnTap() {
  if (!_levelRunning) return;
  StopLevel();
}

void TapInTimeMiniGame::Play(const std::vector<std::string>& states) {
  if (!animator || states.empty()) return;
  // From its start, also when the same state played last.
  animator->Play(states[static_cast<size_t>(Random::Range(0, static_cast<int>(states.size())))], -1, 0.0f);
}

bool TapInTimeMiniGame::StopLevel() {
  // Lowered first, so a tap that arrives while the result is being handled does not stop the level
  // twice.
  _levelRunning = false;
  // A missing bar counts as a miss.
  const bool hit = tapInTimePanel && tapInTimePanel->StopMoving();
  if (hit) {
    Play(correctAnimations);
    if (starProgressPanel) starProgressPanel->IncreaseProgress();
  } else {
    Play(wrongAnimations);
  }
  // Raised before the next level starts, so listeners still see the speed and green area of the
  // level that was stopped.
  onLevelStopped.Invoke(hit);
  if (continuesGamePlay) StartLevel();
  return hit;
}

}  // namespace game::MavoBase::GameTemplates::Tap_In_Time::Scripts
