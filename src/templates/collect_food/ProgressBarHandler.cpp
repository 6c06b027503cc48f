/*
 * Shows a catch counter as a point in an animation until the target is met, then raises its event
 * and rests until OnEnable rearms it.
 */
#include "templates/collect_food/ProgressBarHandler.h"

#include <algorithm>

namespace game::Scripts::MiniGames::CollectFood {

void ProgressBarHandler::OnEnable() {
  _currentCounter = 0;
  _invokeEventOnceFlag = true;
}

float ProgressBarHandler::Progress() const {
  // No catches needed: full from the start.
  if (_colliderCount <= 0) return 1.0f;
  // DecreaseCount can take the counter below zero and catches can overshoot the target.
  return std::clamp(static_cast<float>(_currentCounter) / static_cast<float>(_colliderCount), 0.0f, 1.0f);
}

void ProgressBarHandler::Update() {
  if (!_invokeEventOnceFlag) return;
  if (engine::Animator* animator = _progressBarAnimator.get()) animator->Play(_progressBarAnimationState, 0, Progress());
  if (_currentCounter >= _colliderCount) {
    _invokeEventOnceFlag = false;
    OnToppingsCollected.Invoke();
  }
}

}  // namespace game::Scripts::MiniGames::CollectFood
