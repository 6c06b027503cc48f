#pragma once
// The catching template's progress bar: an animator state whose timeline shows the share of the
// catches made, and one event when they are all made.
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/core.h"

namespace game::Scripts::MiniGames::CollectFood {

class ProgressBarHandler : public engine::Behaviour {
 public:
  engine::Ref<engine::Animator> _progressBarAnimator;
  std::string _progressBarAnimationState;
  // Catches needed.
  int _colliderCount = 5;
  engine::Event<> OnToppingsCollected;

  void OnEnable() override;
  void Update() override;
  void IncreaseCount() { ++_currentCounter; }
  void DecreaseCount() { --_currentCounter; }
  int Count() const { return _currentCounter; }
  // 0 to 1: the share the bar shows.
  float Progress() const;

 private:
  int _currentCounter = 0;
  bool _invokeEventOnceFlag = false;
};

}  // namespace game::Scripts::MiniGames::CollectFood
