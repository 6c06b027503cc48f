#pragma once
// Finger gestures as scene events: one event per direction for a finished swipe, and per-frame
// "swiping" events while a finger moves the chosen way.
#include "engine/core/core.h"
#include "engine/input/event_system.h"

namespace game {

class CookingSwipeSetup : public engine::Behaviour {
 public:
  enum class SwipingDirection { Up = 0, Down = 1, Left = 2, Right = 3 };

  // For a finished swipe: on the normalized direction; per frame: on the movement in pixels.
  float _threshold = 0.5f;
  bool _useSingleSwipeEvents = false;
  engine::Event<> OnSwipeUp;
  engine::Event<> OnSwipeDown;
  engine::Event<> OnSwipeRight;
  engine::Event<> OnSwipeLeft;
  bool _useSwipingEvents = false;
  SwipingDirection _swipingDirection = SwipingDirection::Up;
  engine::Event<> SwipingUpEvent;
  engine::Event<> SwipingDownEvent;
  engine::Event<> SwipingRightEvent;
  engine::Event<> SwipingLeftEvent;
  engine::Event<> SwipingEvent;
  engine::Event<> NotSwipingEvent;

  void OnEnable() override;
  void OnDisable() override;

  void SwipeFinished(const engine::SwipeData& swipe);
  void FingerUpdate(const engine::FingerData& finger);

 private:
  engine::ListenerToken swipeToken_;
  engine::ListenerToken fingerToken_;
};

}  // namespace game
