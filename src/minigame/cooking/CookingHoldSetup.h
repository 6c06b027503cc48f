#pragma once
// One hold step: the child holds a tool over its target and the step's animation (with its work
// sound) runs only while the finger stays down; past three quarters it finishes by itself.
#include <string>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/core.h"

namespace game {

class CookingHoldSetup : public engine::Behaviour {
 public:
  // Past this normalized time the animation no longer waits for the finger.
  static constexpr float kThreshold = 0.75f;

  std::string _tagToCompare;
  // Carries a Draggable, a Basic::Trigger and a SpriteRendererGroup.
  engine::Ref<engine::Transform> _toolTransform;
  engine::Ref<engine::Animator> _animator;
  std::string _animationName;
  engine::Event<> OnPointerDownEvent;
  engine::Event<> OnPointerUpEvent;
  engine::Event<> OnCompleteEvent;
  engine::Ref<engine::AudioSource> _audioSource;
  bool _hasInput = false;
  bool _onCompleteInvoked = false;
  int _animationStateHash = 0;

  void Initialize();

 protected:
  void Start() override;

 private:
  float Time01() const;
  void OnToolDown();
  void OnToolUp();
  void OnStay();
  void OnExit();
  void Complete();
};

}  // namespace game
