/*
 * Translates finger input into scene events while the component is enabled. OnEnable subscribes to
 * finished swipes, finger updates or both, as the flags then stand, so a flag changed later counts
 * from the next enable. SwipeFinished judges the direction of a whole swipe, while FingerUpdate
 * judges one frame's movement.
 */
#include "minigame/cooking/CookingSwipeSetup.h"

#include <string>

#include "services/core/Log.h"

namespace game {

void CookingSwipeSetup::OnEnable() {
  if (_useSingleSwipeEvents)
    swipeToken_ = engine::Gestures::OnSwipeFinished().Add(this, [this](const engine::SwipeData& s) { SwipeFinished(s); });
  if (_useSwipingEvents)
    fingerToken_ = engine::Gestures::OnFingerUpdate().Add(this, [this](const engine::FingerData& f) { FingerUpdate(f); });
}

void CookingSwipeSetup::OnDisable() {
  engine::Gestures::OnSwipeFinished().Remove(swipeToken_);
  engine::Gestures::OnFingerUpdate().Remove(fingerToken_);
  swipeToken_ = {};
  fingerToken_ = {};
}

void CookingSwipeSetup::SwipeFinished(const engine::SwipeData& swipe) {
  engine::Vector2 v = swipe.LastPosition - swipe.StartPosition;
  float length = glm::length(v);
  // A swipe without length would divide by zero; it becomes (0, 0), which passes no positive
  // threshold.
  engine::Vector2 d = length > 1e-5f ? v / length : engine::Vector2(0.0f);
  Log::ToConsole("dir : (" + std::to_string(d.x) + ", " + std::to_string(d.y) + ")", true);
  Log::ToConsole(std::to_string(swipe.Length()), true);
  // The axes are tested apart, so a diagonal can raise two events: a swipe of (300, 400) gives
  // (0.6, 0.8), which is right and up at threshold 0.5.
  if (d.y > _threshold) OnSwipeUp.Invoke();
  else if (d.y < -_threshold) OnSwipeDown.Invoke();
  if (d.x > _threshold) OnSwipeRight.Invoke();
  else if (d.x < -_threshold) OnSwipeLeft.Invoke();
}

void CookingSwipeSetup::FingerUpdate(const engine::FingerData& finger) {
  const engine::Vector2 delta = finger.ScreenDelta;
  switch (_swipingDirection) {
    case SwipingDirection::Up:
      if (delta.y > _threshold) SwipingUpEvent.Invoke();
      break;
    case SwipingDirection::Down:
      if (delta.y < -_threshold) SwipingDownEvent.Invoke();
      break;
    case SwipingDirection::Left:
      if (delta.x < -_threshold) SwipingLeftEvent.Invoke();
      break;
    case SwipingDirection::Right:
      if (delta.x > _threshold) SwipingRightEvent.Invoke();
      break;
  }
  // Raised whatever the chosen direction; movement below 1e-5 pixels counts as still.
  if (glm::dot(delta, delta) < 1e-10f) NotSwipingEvent.Invoke();
  else SwipingEvent.Invoke();
}

}  // namespace game
