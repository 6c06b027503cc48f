#pragma once
// One stir step: the mixing animation advances only while the finger, pressed on the tool,
// keeps moving; past 0.8 it completes and plays out.
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/core.h"
#include "engine/input/event_system.h"

namespace game {

class CookingMixSetup : public engine::Behaviour {
 public:
  static constexpr float kThreshold = 0.8f;

  engine::Ref<engine::Transform> _toolTransform;
  engine::Ref<engine::Animator> _animator;
  std::string _animationName;
  engine::Event<> OnPointerDownEvent;
  engine::Event<> OnPointerUpEvent;
  engine::Event<> OnCompleteEvent;
  bool _animationPlayed = false;
  bool _onCompleteInvoked = false;
  bool _pointerDownOnObject = false;
  int _animationStateHash = 0;

  void Initialize();

 protected:
  void Start() override;
  void Update() override;

 private:
  void OnToolDown();
  void OnToolUp();
};

}  // namespace game
