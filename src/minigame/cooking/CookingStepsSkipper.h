#pragma once
// A skip button for the playable part of a cooking step. States of the step's animator load it
// for one step index (StepsSkipperBehaviour) or unload it; a press jumps the animator to the
// state after that step and closes the step's drag and tracing games.
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/core.h"
#include "engine/ui/selectable.h"

namespace game {

class DraggingGameHandler;
class TracingGameHandler;

class CookingStepsSkipper : public engine::Behaviour {
 public:
  static constexpr float kShowDuration = 0.5f;
  static constexpr float kPulseDuration = 0.1f;
  static constexpr float kPulseScale = 1.2f;

  // One per step index.
  struct AnimationAction {
    std::string AnimationStateName;  // the state after the step
    engine::Ref<::game::DraggingGameHandler> DraggingGameHandler;
    engine::Ref<::game::TracingGameHandler> TracingGameHandler;
    engine::Event<> OnSkipPress;
  };

  engine::Ref<engine::Button> _skipButton;
  bool _hasAnimator = false;
  std::vector<AnimationAction> _animationActions;
  engine::Event<> OnSkipPress;  // raised instead of a jump when there is no animator
  engine::Ref<engine::Animator> _animator;
  bool _skipperLoaded = false;
  std::string _sequenceName;

  void Start() override;

  // Shows the button for step `index`; nothing while already loaded (the first index stays).
  void LoadSkipper(int index);
  // Hides the button and drops the click listener LoadSkipper added.
  void UnloadSkipper();
  void EnableSkipButton(bool enable);
  void SkipStep(int index);

 private:
  void OnSkipClicked(int index);
};

// On entering its state, loads (or unloads) the CookingStepsSkipper below the animator.
class StepsSkipperBehaviour : public engine::StateMachineBehaviour {
 public:
  bool _loadSkipper = false;
  int _index = 0;

  void JsonFields(auto& f) { f("loadSkipper", _loadSkipper)("index", _index); }
  void OnStateEnter(engine::Animator* animator, const engine::AnimatorStateInfo& stateInfo, int layerIndex) override;
};

}  // namespace game
