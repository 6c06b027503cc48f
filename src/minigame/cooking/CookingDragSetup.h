#pragma once
// One drag step of a cooking scene: the child drags an ingredient onto its target; a right drop
// settles the ingredient in its pose and plays the step's animation state, a wrong one sends it
// back and lets the idle animation run again.
#include <string>

#include "minigame/touch/basic/Container.h"
#include "minigame/touch/Draggable.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/core.h"

namespace game {

class CookingDragSetup : public engine::Behaviour {
 public:
  using Draggable = MavoBase::GameUtils::Scripts::Draggable;
  using Container = MavoBase::GameUtils::Scripts::Basic::Container;

  engine::Ref<engine::Animator> Animator;
  std::string Tag;
  std::string AnimationStateName;

  engine::Ref<engine::Transform> DraggableTransform;
  engine::Vector3 LocalPosition{0.0f};
  engine::Vector3 LocalEulerAngles{0.0f};
  engine::Vector3 LocalScale{1.0f};
  Draggable::ObjectResetType ResetType = Draggable::ObjectResetType::ShakeAndResetPosition;
  bool DisableDraggableOnComplete = false;
  bool _scaleOnPointerDown = false;
  float _scaleValue = 1.1f;
  engine::Vector3 _draggableInitialScale{1.0f};
  engine::Ref<Draggable> _draggable;

  engine::Ref<engine::Transform> ContainerTransform;
  bool DisableContainerOnComplete = false;
  engine::Ref<Container> _container;

  engine::Ref<engine::AudioClip> PointerDownClip;
  engine::Ref<engine::AudioClip> PointerUpClip;
  engine::Ref<engine::AudioClip> CorrectFeedbackClip;
  engine::Ref<engine::AudioClip> IncorrectFeedbackClip;

  engine::Event<> PointerDownEvent;
  engine::Event<> PointerUpEvent;
  engine::Event<> CorrectDragEvent;
  engine::Event<> IncorrectDragEvent;
  engine::Event<> AfterResetEvent;
  engine::Event<> BeforeAnimationEvent;
  engine::Event<> AfterAnimationEvent;

  int _stateHash = 0;

  // Sets the step up (again): the draggable and the target are reset each time.
  void Initialize();
  // Disables the draggable and the target.
  void Finalize();
  // Settles the dragged object in its pose (10 local units a second), then plays the state.
  void MoveRotateAndScale();

 private:
  engine::Routine DraggableSetup();
  engine::Routine TargetSetup();
  engine::Routine FreezeAnimator();
  engine::Routine AfterReset(float delay);
  engine::Routine AnimationRoutine();
  void OnPointerDown();
  void OnPointerUp();
  void OnCorrect();
  void OnIncorrect();
  static void Play(engine::AudioClip* clip);
};

}  // namespace game
