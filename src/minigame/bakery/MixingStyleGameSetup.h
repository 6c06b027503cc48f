#pragma once
// The mixing step: moving the finger on the mixing tool scrubs the mixing animations forward; a
// finger that rests keeps mixing a quarter of a second, and from 85 % on the batter finishes by
// itself.
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/core.h"

namespace game::Bakery {

class MixingStyleGameSetup : public engine::Behaviour {
 public:
  struct AnimatorAndState {
    engine::Ref<engine::Animator> Target;
    std::string State;
  };
  static constexpr float kSelfFinish = 0.85f, kRestingSeconds = 0.25f;

  engine::Ref<engine::Transform> _toolTransform;
  std::vector<AnimatorAndState> _mixingAnimations;
  float _mixingDuration = 3.0f;
  engine::Event<> OnPointerDownEvent, OnPointerUpEvent, OnCompleteEvent;

  void Initialize();
  bool AnimationPlayed();
  float Progress() const { return _normalizedTime; }
  bool Complete() const { return _onCompleteInvoked; }
  bool ToolHeld() const { return _pointerDownOnObject; }

  void Update() override;

 private:
  void PointerDown();
  void PointerUp();
  void Advance();
  bool _animationPlayed = false;
  bool _onCompleteInvoked = false;
  bool _inputComplete = false;
  bool _pointerDownOnObject = false;
  bool _initialized = false;
  float _normalizedTime = 0;
  float _stopTime = -1;
};

}  // namespace game::Bakery
