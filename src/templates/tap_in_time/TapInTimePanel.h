#pragma once
// The tap-in-time bar: an arrow swinging left and right along it (local x from -0.49 to 0.49)
// and a green area somewhere on it. Stopping tells whether the arrow is over the green area.
#include "engine/core/core.h"
#include "engine/physics2d/collider2d.h"

namespace game::MavoBase::GameTemplates::Tap_In_Time::Scripts {

class TapInTimePanel : public engine::Behaviour {
 public:
  static constexpr float Reach = 0.49f;

  engine::Ref<engine::Transform> arrowTransform;
  engine::Ref<engine::Transform> greenAreaTransform;

  void Awake() override;
  // Stops the running swing and starts one at `speed`, carrying on from where the arrow is
  // (the swing keeps its phase from level to level).
  void StartMoving(float speed);
  // Stops the swing; true when the arrow's box overlaps the green area's (touching counts).
  bool StopMoving();
  // The green area's local x scale becomes `size` and its local x `position`.
  void SetGreenAreaSizeAndPosition(float size, float position);
  bool Moving() const { return _movementRoutine.IsRunning(); }
  // Whether the two boxes overlap now, in the plane (the colliders have no depth).
  bool ArrowOverGreenArea() const;

 private:
  engine::Routine Swing(float speed);
  engine::Coroutine _movementRoutine;
  engine::Ref<engine::Collider2D> arrowCollider;
  engine::Ref<engine::Collider2D> greenAreaCollider;
  // Angle of the swing: x = Reach * sin(phase).
  float _phase = 0.0f;
};

}  // namespace game::MavoBase::GameTemplates::Tap_In_Time::Scripts
