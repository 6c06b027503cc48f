/*
 * Plays tutorial steps with a hand: a tap fires one animator trigger at a point, while a drag runs
 * a coroutine that repeats until stopped. Awake finds the hand's animator and sets the transform
 * PlayNextTutorial needs. PlayNextTutorial walks the step list through counter, while
 * PlayTutorialAtIndex leaves counter alone; both hand their step to PlayTutorial, which stops the
 * running drag first.
 */
#include "minigame/hand_tutorial/HandTutorialHandler.h"

#include "services/core/Log.h"
#include "engine/tween/tween.h"

namespace game::MavoBase::Core::Hand_Tutorial::Scripts {

int HandTutorialHandler::TapTrigger() {
  static const int h = engine::Animator::StringToHash("TAP");
  return h;
}
int HandTutorialHandler::DownTrigger() {
  static const int h = engine::Animator::StringToHash("DOWN");
  return h;
}

void HandTutorialHandler::Awake() {
  handTransform = transform();
  counter = 0;
  // The hand must be the first child of the first child; if either level is missing, later steps
  // still move the transform but show nothing.
  engine::Transform* hand = transform()->childCount() > 0 && transform()->GetChild(0)->childCount() > 0
                                ? transform()->GetChild(0)->GetChild(0)
                                : nullptr;
  if (!hand) {
    engine::log::Error("Child hierarchy is not as expected");
  } else {
    handAnimator = hand->GetComponent<engine::Animator>();
    if (!handAnimator) engine::log::Error("Animator not found on child object");
    hand->gameObject()->SetActive(false);
  }
  if (touchPanel)
    touchPanel->SetActive(false);
  else
    engine::log::Error("touchPanel is NOT assigned");
}

void HandTutorialHandler::ShowHand(bool show) {
  if (handAnimator) handAnimator->gameObject()->SetActive(show);
}

void HandTutorialHandler::StopDrag() {
  if (drag_.IsRunning()) StopCoroutine(drag_);
}

void HandTutorialHandler::PlayNextTutorial() {
  if (!handTransform) {
    engine::log::Error("handTransform is NULL");
    return;
  }
  // StopDrag ends only the coroutine, so a move it already started is killed separately here.
  engine::tween::Kill(handTransform.get());
  // With two steps, the first two calls play steps 0 and 1; the third finds counter at 2 and hides
  // the hand.
  if (counter < static_cast<int>(handAnimations.size())) {
    PlayTutorial(handAnimations[static_cast<size_t>(counter)]);
    ++counter;
  } else {
    HideTutorial();
  }
}

void HandTutorialHandler::PlayTutorial(const HandAnimation& animation) {
  ShowHand(true);
  StopDrag();
  // A step without a start point begins where the hand stands now; a drag without an end point
  // stays at its start.
  engine::Vector3 from = animation.fromPositionTransform ? animation.fromPositionTransform->position() : transform()->position();
  if (animation.handTutorialType == HandTutorialType::Tap) {
    TapAt(from);
  } else {
    engine::Vector3 to = animation.toPositionTransform ? animation.toPositionTransform->position() : from;
    drag_ = StartCoroutine(Drag(from, to, animation.duration));
  }
}

void HandTutorialHandler::PlayTutorialAtIndex(int index) {
  if (index < 0 || index >= static_cast<int>(handAnimations.size())) {
    Log::ToConsole("PlayTutorialAtIndex: Index out of range");
    return;
  }
  PlayTutorial(handAnimations[static_cast<size_t>(index)]);
}

void HandTutorialHandler::HideTutorial() {
  StopDrag();
  if (handTransform) engine::tween::Kill(handTransform.get());
  ShowHand(false);
  if (touchPanel) touchPanel->SetActive(false);
}

void HandTutorialHandler::TapAt(engine::Vector3 position) {
  transform()->set_position(position);
  if (handAnimator) handAnimator->SetTrigger(TapTrigger());
}

// One round is 0.3 s at the start, `duration` of travel and 1 s of rest, so 2.3 s for a duration
// of 1. The loop has no exit of its own and runs until StopDrag.
engine::Routine HandTutorialHandler::Drag(engine::Vector3 from, engine::Vector3 to, float duration) {
  while (true) {
    transform()->set_position(from);
    if (handAnimator) handAnimator->SetTrigger(DownTrigger());
    co_await engine::WaitForSeconds(0.3f);
    engine::tween::Move(transform(), to, duration).SetEase(engine::Ease::InOutQuad);
    co_await engine::WaitForSeconds(duration);
    co_await engine::WaitForSeconds(1.0f);
  }
}

}  // namespace game::MavoBase::Core::Hand_Tutorial::Scripts
