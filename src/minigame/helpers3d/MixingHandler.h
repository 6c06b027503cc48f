#pragma once
// Stirring: circling a finger round the screen centre moves an object along a closed path,
// forwards for clockwise motion and backwards otherwise; a release after enough stirring
// completes it.
#include "engine/core/core.h"
#include "engine/input/event_system.h"

namespace engine {
class Animator;
namespace splines {
class Spline;
}
}  // namespace engine

namespace game::MavoCore3d::Utils {

class MixingHandler : public engine::Behaviour,
                      public engine::IPointerDownHandler,
                      public engine::IDragHandler,
                      public engine::IPointerUpHandler {
 public:
  engine::Ref<engine::Transform> ObjectToMove;
  engine::Ref<engine::splines::Spline> Spline;
  float Speed = 1;
  float Duration = 1;
  engine::Ref<engine::Animator> ProgressBar;
  engine::Event<> PointerDownEvent, ClockWiseMoveEvent, AntiClockWiseMoveEvent, PointerUpEvent, CompleteEvent;

  bool IsMovable() const { return _isMovable; }
  void set_IsMovable(bool v) { _isMovable = v; }
  float relativeDistance() const { return _relativeDistance; }
  float timeElapsed() const { return _timeElapsed; }
  int direction() const { return _direction; }

  // Degrees from a to b, positive when the turn is clockwise on screen (y up).
  static float SignedAngle(engine::Vector2 a, engine::Vector2 b);
  // The path position after moving `step` from `at`, wrapped into [0, 1).
  static float Advance(float at, float step);

  void OnPointerDown(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  bool _isMovable = false;
  engine::Vector2 _lastPosition{0.0f};
  float _relativeDistance = 0;
  int _direction = 1;
  float _total = 0;
  float _timeElapsed = 0;
};

}  // namespace game::MavoCore3d::Utils
