/*
 * Drives the mixing animations by hand from one normalized time instead of letting them run.
 * Initialize makes the tool touchable, the first press puts each animator into its state at speed
 * 0, and Update then advances the time while the touch input allows it. Past the self-finish mark
 * the time runs on without input until it exceeds 1, when completion is announced and the
 * animators get their normal speed back.
 */
#include "minigame/bakery/MixingStyleGameSetup.h"

#include "engine/core/time.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/physics2d/collider2d.h"

namespace game::Bakery {

using namespace engine;

void MixingStyleGameSetup::Initialize() {
  Transform* tool = _toolTransform.get();
  if (!tool) {
    log::Warning("MixingStyleGameSetup: \"" + gameObject()->name() + "\" has no mixing tool");
    return;
  }
  auto* collider = tool->GetComponent<Collider2D>();
  if (!collider) collider = tool->gameObject()->AddComponent<BoxCollider2D>();
  collider->set_enabled(true);
  // Called again (a step shown twice), the tool keeps one pair of entries.
  if (_initialized) return;
  _initialized = true;
  auto* trigger = tool->GetComponent<EventTrigger>();
  if (!trigger) trigger = tool->gameObject()->AddComponent<EventTrigger>();
  trigger->Add(EventTriggerType::PointerDown).AddListener(this, [this](PointerEventData*) { PointerDown(); });
  trigger->Add(EventTriggerType::PointerUp).AddListener(this, [this](PointerEventData*) { PointerUp(); });
}

void MixingStyleGameSetup::PointerDown() {
  if (!AnimationPlayed())
    for (auto& a : _mixingAnimations)
      if (Animator* animator = a.Target.get()) {
        // Repeated on each press until the states are confirmed, which starts them at time 0.
        // Speed 0 keeps them still, so only Update moves them.
        animator->Play(a.State, 0, 0.0f);
        animator->set_speed(0);
      }
  _pointerDownOnObject = true;
  OnPointerDownEvent.Invoke();
}

void MixingStyleGameSetup::PointerUp() {
  _pointerDownOnObject = false;
  OnPointerUpEvent.Invoke();
}

// Becomes true once every listed animator reports its state, and then stays true without asking
// again. An empty list counts as played.
bool MixingStyleGameSetup::AnimationPlayed() {
  if (_animationPlayed) return true;
  for (auto& a : _mixingAnimations) {
    Animator* animator = a.Target.get();
    if (!animator || !animator->GetCurrentAnimatorStateInfo(0).IsName(a.State)) return false;
  }
  _animationPlayed = true;
  return true;
}

// Adds the frame's share of the full duration: at 3 seconds, a 0.03 second frame adds 0.01.
void MixingStyleGameSetup::Advance() { _normalizedTime += Time::deltaTime() / _mixingDuration; }

void MixingStyleGameSetup::Update() {
  if (_onCompleteInvoked || !AnimationPlayed()) return;
  if (_inputComplete) {
    Advance();
    if (_normalizedTime > 1.0f) {
      OnCompleteEvent.Invoke();
      for (auto& a : _mixingAnimations)
        if (Animator* animator = a.Target.get()) animator->set_speed(1);
      _onCompleteInvoked = true;
      return;
    }
  } else {
    // Tested before this frame's input, so the self-running part begins on the next update.
    _inputComplete = _normalizedTime >= kSelfFinish;
    if (Input::touchCount() > 0) {
      const float now = static_cast<float>(Time::time());
      if (_pointerDownOnObject && Input::GetTouch(0).phase == TouchPhase::Moved) {
        _stopTime = -1;
        Advance();
      } else if (_stopTime < 0) {
        _stopTime = now + kRestingSeconds;
        Advance();
      } else if (now < _stopTime) {
        Advance();
      }
    }
  }
  // Also runs when the time did not change, which holds the pose.
  for (auto& a : _mixingAnimations)
    if (Animator* animator = a.Target.get()) animator->Play(a.State, 0, _normalizedTime);
}

}  // namespace game::Bakery
