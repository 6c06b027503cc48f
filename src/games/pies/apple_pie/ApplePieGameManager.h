#pragma once
// The apple pie's filling step: its animator stops at chosen states and hands over to a tracing
// game (cutting the apples) or a drag step (an ingredient), and at the end of the stirring it
// moves on to the pan step, which enters the chosen pan and sets up the drop of the mixture.
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/core.h"

namespace game {

class CookingDragSetup;

class ApplePieGameManager : public engine::Behaviour {
 public:
  engine::Ref<engine::Animator> _stepThreeAnimator;
  engine::Ref<engine::GameObject> _stepThree;
  engine::Ref<engine::Animator> _stepFourAnimator;
  engine::Ref<engine::GameObject> _stepFour;
  engine::Ref<CookingDragSetup> _stepFourDraggingGame;
  std::vector<engine::Ref<engine::GameObject>> _tracingGames;
  std::vector<engine::Ref<CookingDragSetup>> _draggingGames;

  void LoadTracing(int index);
  void LoadDragging(int index);
  void LoadStepFour();

  // The pan step's entry state and the mixture's drop state for a pan type.
  static const char* PanEntryState(int panType);
  static const char* MixtureDropState(int panType);
};

// The hooks on the filling animator's states: each acts once, at 95 % of its state.
namespace ApplePieHooks {
// Whether a hook whose flag is `done` acts at this update; sets the flag when it does.
bool ActsNow(bool& done, float normalizedTime);
ApplePieGameManager* ManagerOf(engine::Animator* animator);
}  // namespace ApplePieHooks

// Stops the filling animation and opens a tracing game (cutting an apple).
class AppleCut : public engine::StateMachineBehaviour {
 public:
  int _tracingGameIndex = 0;
  bool _tracingGameLoaded = false;
  void OnStateUpdate(engine::Animator* animator, const engine::AnimatorStateInfo& stateInfo, int layerIndex) override;
  void JsonFields(auto& f) { f("tracingGameIndex", _tracingGameIndex); }
};

// Opens a drag step (adding an ingredient); the animation runs on.
class AppleDragging : public engine::StateMachineBehaviour {
 public:
  int _draggingGameIndex = 0;
  bool _draggingGameLoaded = false;
  void OnStateUpdate(engine::Animator* animator, const engine::AnimatorStateInfo& stateInfo, int layerIndex) override;
  void JsonFields(auto& f) { f("draggingGameIndex", _draggingGameIndex); }
};

// Moves on to the pan step at the end of the stirring.
class SpoonRotate : public engine::StateMachineBehaviour {
 public:
  bool _nextGameLoaded = false;
  void OnStateUpdate(engine::Animator* animator, const engine::AnimatorStateInfo& stateInfo, int layerIndex) override;
  void JsonFields(auto&) {}
};

}  // namespace game
