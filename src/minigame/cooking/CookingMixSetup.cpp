/*
 * Makes the tool pressable, then scrubs the mixing state by switching the animator's speed between
 * 0 and 1. The pointer handlers only record the press and start the state; Update looks at the
 * touch phase and decides on movement and completion. After completion, presses and releases are
 * ignored.
 */
#include "minigame/cooking/CookingMixSetup.h"

#include "engine/input/input.h"
#include "engine/physics2d/collider2d.h"

namespace game {

void CookingMixSetup::Start() { _animationStateHash = engine::Animator::StringToHash(_animationName); }

void CookingMixSetup::Initialize() {
  // Zero means that Start has not run yet.
  if (!_animationStateHash) _animationStateHash = engine::Animator::StringToHash(_animationName);
  if (!_toolTransform) {
    engine::log::Error("CookingMixSetup on '" + gameObject()->name() + "': no tool");
    return;
  }
  engine::GameObject* tool = _toolTransform->gameObject();
  // The tool needs an enabled collider to be hit by the pointer.
  engine::Collider2D* collider = tool->GetComponent<engine::Collider2D>();
  if (!collider) collider = tool->AddComponent<engine::BoxCollider2D>();
  collider->set_enabled(true);
  auto* trigger = tool->GetComponent<engine::EventTrigger>();
  if (!trigger) trigger = tool->AddComponent<engine::EventTrigger>();
  trigger->Add(engine::EventTriggerType::PointerDown).AddListener(this, [this](engine::PointerEventData*) {
    OnToolDown();
  });
  trigger->Add(engine::EventTriggerType::PointerUp).AddListener(this, [this](engine::PointerEventData*) {
    OnToolUp();
  });
}

void CookingMixSetup::OnToolDown() {
  if (_onCompleteInvoked) return;
  // Only the first press starts the state, standing still; later presses go on from where the
  // stirring stopped.
  if (!_animationPlayed && _animator) {
    _animator->Play(_animationStateHash, 0);
    _animator->set_speed(0.0f);
    _animationPlayed = true;
  }
  _pointerDownOnObject = true;
  OnPointerDownEvent.Invoke();
}

void CookingMixSetup::OnToolUp() {
  if (_onCompleteInvoked) return;
  _pointerDownOnObject = false;
  OnPointerUpEvent.Invoke();
}

void CookingMixSetup::Update() {
  if (!_animationPlayed || _onCompleteInvoked || !_animator) return;
  engine::AnimatorStateInfo info = _animator->GetCurrentAnimatorStateInfo(0);
  // Until the requested state is current, the time read here would belong to another one and could
  // complete the step too early.
  if (info.shortNameHash != _animationStateHash) return;
  if (info.normalizedTime > kThreshold) {
    OnCompleteEvent.Invoke();
    _onCompleteInvoked = true;
    // The rest of the animation, from 0.8 on, plays without the finger.
    _animator->set_speed(1.0f);
    return;
  }
  if (engine::Input::touchCount() > 0) {
    // A finger that rests on the tool is not in the Moved phase, so the mixing stops although the
    // press continues.
    bool moving = engine::Input::GetTouch(0).phase == engine::TouchPhase::Moved;
    _animator->set_speed(_pointerDownOnObject && moving ? 1.0f : 0.0f);
  }
}

}  // namespace game
