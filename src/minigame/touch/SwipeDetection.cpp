/*
 * Turns a press and release of the primary contact into at most one directional event. Update
 * stores the position and time of the press, and the release supplies the other end and triggers
 * the test. Nothing is raised while the contact is still moving.
 */
#include "minigame/touch/SwipeDetection.h"

#include <cmath>

#include "engine/input/input.h"

namespace game::MavoBase::GameUtils::Scripts {

void SwipeDetection::Update() {
  if (engine::Input::GetMouseButtonDown(0)) {
    _fingerDownPosition = engine::Vector2(engine::Input::mousePosition());
    _fingerDownTime = static_cast<float>(engine::Time::time());
  }
  // A contact lost to a focus change is not an "up": no swipe.
  if (engine::Input::GetMouseButtonUp(0)) {
    _fingerUpPosition = engine::Vector2(engine::Input::mousePosition());
    DetectSwipe();
  }
}

void SwipeDetection::DetectSwipe() {
  engine::Vector2 d = _fingerUpPosition - _fingerDownPosition;
  float held = static_cast<float>(engine::Time::time()) - _fingerDownTime;
  // Both limits must be exceeded; a value equal to either one is no swipe.
  if (glm::length(d) <= MinDistanceForSwipe || held <= MinDurationForSwipe) return;
  Basic::Direction dir;
  // The larger axis wins and its sign picks the direction: (30, -40) is Down. Equal axes count as
  // vertical, so (20, 20) is Up.
  if (std::fabs(d.x) > std::fabs(d.y))
    dir = d.x > 0 ? Basic::Direction::Right : Basic::Direction::Left;
  else
    dir = d.y > 0 ? Basic::Direction::Up : Basic::Direction::Down;
  switch (dir) {
    case Basic::Direction::Up: upSwipeEvent.Invoke(); break;
    case Basic::Direction::Down: downSwipeEvent.Invoke(); break;
    case Basic::Direction::Left: leftSwipeEvent.Invoke(); break;
    case Basic::Direction::Right: rightSwipeEvent.Invoke(); break;
  }
}

}  // namespace game::MavoBase::GameUtils::Scripts
