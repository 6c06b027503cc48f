#pragma once
// The finger that shows a child what to do: a tap at a point, or a drag from one point to
// another, looping until the child acts.
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/core.h"

namespace game::MavoBase::Core::Hand_Tutorial::Scripts {

enum class HandTutorialType { Tap = 0, Drag = 1 };

// One tutorial step: a tap at a point or a drag between two.
struct HandAnimation {
  HandTutorialType handTutorialType = HandTutorialType::Tap;
  engine::Ref<engine::Transform> fromPositionTransform;
  engine::Ref<engine::Transform> toPositionTransform;
  float duration = 1;
};

// Shows the hand playing its steps until the child acts.
class HandTutorialHandler : public engine::Behaviour {
 public:
  static int TapTrigger();
  static int DownTrigger();

  engine::Ref<engine::Transform> handTransform;
  engine::Ref<engine::Animator> handAnimator;
  std::vector<HandAnimation> handAnimations;
  int counter = 0;
  engine::Ref<engine::GameObject> touchPanel;

  void Awake() override;
  void PlayNextTutorial();
  void PlayTutorial(const HandAnimation& animation);
  void PlayTutorialAtIndex(int index);
  void HideTutorial();
  void TapAt(engine::Vector3 position);
  engine::Routine Drag(engine::Vector3 from, engine::Vector3 to, float duration);

 private:
  void StopDrag();
  void ShowHand(bool show);
  engine::Coroutine drag_;
};

}  // namespace game::MavoBase::Core::Hand_Tutorial::Scripts
