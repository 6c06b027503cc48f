#pragma once
// Swipes of the primary contact: longer than 1 px and 0.1 s, in the direction that moved most.
#include "engine/core/core.h"

namespace game::MavoBase::GameUtils::Scripts {

namespace Basic {
// Which way a swipe went.
enum class Direction { Up = 0, Down = 1, Left = 2, Right = 3 };
}

// Raises one of four events for each swipe of the primary contact.
class SwipeDetection : public engine::Behaviour {
 public:
  static constexpr float MinDistanceForSwipe = 1.0f;  // screen pixels
  static constexpr float MinDurationForSwipe = 0.1f;  // seconds

  engine::Event<> upSwipeEvent;
  engine::Event<> downSwipeEvent;
  engine::Event<> leftSwipeEvent;
  engine::Event<> rightSwipeEvent;

 protected:
  void Update() override;

 private:
  void DetectSwipe();
  engine::Vector2 _fingerDownPosition{0.0f};
  engine::Vector2 _fingerUpPosition{0.0f};
  float _fingerDownTime = 0.0f;
};

}  // namespace game::MavoBase::GameUtils::Scripts
