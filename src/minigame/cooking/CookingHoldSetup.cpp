/*
 * Uses the tool's drag events to track the finger and its trigger events to drive the animation.
 * _hasInput links the two: OnToolDown and OnToolUp set it, and OnStay reads it to run or pause
 * animation and sound. Completion comes from OnStay or OnExit, and _onCompleteInvoked keeps it to
 * one call.
 */
#include "minigame/cooking/CookingHoldSetup.h"

#include "minigame/touch/basic/Trigger.h"
#include "minigame/touch/Draggable.h"
#include "minigame/touch/SpriteRendererGroup.h"

namespace game {
namespace {
using MavoBase::GameUtils::Scripts::Draggable;
using MavoBase::GameUtils::Scripts::Basic::Trigger;
}  // namespace

void CookingHoldSetup::Start() {
  _audioSource = GetComponent<engine::AudioSource>();
  _animationStateHash = engine::Animator::StringToHash(_animationName);
}

void CookingHoldSetup::Initialize() {
  // Initialize may come before the first frame (from the state that opens the step).
  if (!_animationStateHash) _animationStateHash = engine::Animator::StringToHash(_animationName);
  if (!_audioSource) _audioSource = GetComponent<engine::AudioSource>();
  if (_animator) {
    // Selects the state but holds it still; OnStay enables the animator and gives it speed.
    _animator->Play(_animationStateHash, 0);
    _animator->set_enabled(false);
    _animator->set_speed(0.0f);
  }
  if (!_toolTransform) {
    engine::log::Error("CookingHoldSetup on '" + gameObject()->name() + "': no tool");
    return;
  }
  if (auto* d = _toolTransform->GetComponent<Draggable>()) {
    d->tagToCompare = _tagToCompare;
    d->isDraggable = true;
    d->onPointerDownEvent.AddListener(this, [this] { OnToolDown(); });
    d->onPointerUpEvent.AddListener(this, [this] { OnToolUp(); });
  }
  if (auto* t = _toolTransform->GetComponent<Trigger>()) {
    t->tagToCompare = _tagToCompare;
    t->OnTriggerStay.AddListener(this, [this] { OnStay(); });
    t->OnTriggerExit.AddListener(this, [this] { OnExit(); });
  }
}

// Without an animator this stays at 0, so the step cannot reach the threshold.
float CookingHoldSetup::Time01() const {
  return _animator ? _animator->GetCurrentAnimatorStateInfo(0).normalizedTime : 0.0f;
}

void CookingHoldSetup::OnToolDown() {
  if (_toolTransform)
    if (auto* group = MavoBase::GameUtils::Scripts::GroupOf(_toolTransform->gameObject()))
      group->SetSortingLayer("Default");
  if (_audioSource) {
    // The sound starts silent on the press and becomes audible only when OnStay finds the tool
    // over its target.
    _audioSource->volume = 0.0f;
    _audioSource->Play();
  }
  _hasInput = true;
  OnPointerDownEvent.Invoke();
}

void CookingHoldSetup::OnToolUp() {
  _hasInput = false;
  OnPointerUpEvent.Invoke();
}

void CookingHoldSetup::OnStay() {
  if (_onCompleteInvoked) return;
  if (_hasInput) {
    if (_audioSource) _audioSource->volume = 1.0f;
    if (_animator) {
      _animator->set_enabled(true);
      _animator->set_speed(1.0f);
    }
  } else if (Time01() <= kThreshold) {
    if (_audioSource) _audioSource->volume = 0.0f;
    if (_animator) _animator->set_speed(0.0f);
  }
  if (Time01() > kThreshold) Complete();
}

void CookingHoldSetup::OnExit() {
  if (Time01() < kThreshold) return;
  // OnStay does nothing after completion, so the work sound lasts until the tool leaves the
  // target.
  if (_audioSource) _audioSource->Stop();
  if (!_onCompleteInvoked) Complete();
}

void CookingHoldSetup::Complete() {
  // Set before the event, so a listener that causes another stay or exit cannot complete the step
  // twice.
  _onCompleteInvoked = true;
  OnCompleteEvent.Invoke();
}

}  // namespace game
