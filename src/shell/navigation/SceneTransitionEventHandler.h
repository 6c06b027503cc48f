#pragma once
// Receives the transition animation's events; only records whether the covering animation has
// finished.
#include "engine/core/core.h"

namespace game::ZizuVazUdivaz {

class SceneTransitionEventHandler : public engine::Behaviour {
 public:
  static inline bool IsLoadAnimationComplete = false;

  SceneTransitionEventHandler();
  void OnLoadingAnimationStart();
  void OnLoadingAnimationComplete();
};

}  // namespace game::ZizuVazUdivaz
