#pragma once
// The slingshot: once its projectile rests on the ground, a finger pulled across the screen and
// let go launches it up along the pull's line (pulling down shoots up) with the strength
// `_power`; while airborne an extra pull drags it down each physics step, and touches are ignored
// until scene data reports the landing (SetIsGrounded).
#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/render/camera.h"

namespace game::Scripts::MiniGames::TraceTheShape {

class ShootHandler : public engine::Behaviour {
 public:
  static constexpr float StartDelay = 2.0f;

  engine::Ref<engine::Transform> _triggerPoint;
  float _power = 1;
  float _maxDrag = 5;
  engine::Event<> OnDragStarted;
  engine::Event<> OnDragging;
  // Raised at the release and again at the physics step that applies the impulse.
  engine::Event<> OnDragEnd;
  engine::Ref<engine::Rigidbody2D> _body;
  engine::Ref<engine::Camera> _camera;
  engine::Touch _touch;
  engine::Vector2 _startPosition{0, 0}, _endPosition{0, 0}, _launchDirection{0, 0}, _launchForce{0, 0};
  bool _isGrounded = false;
  bool _isLaunched = false;
  bool _onFirstImpact = false;
  bool _canPlay = false;

  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void SetIsGrounded(bool grounded) { _isGrounded = grounded; }
  // Bound to the projectile's collisions: the first contact after the flag is set turns the
  // horizontal motion back and stops the vertical.
  void StopMovement(engine::Collision2D* collision);

  void DragStart();
  void Dragging();
  void DragRelease();

 private:
  engine::Routine StartPlaying();
  engine::Vector2 TouchInWorld() const;
  // Moves and the release count only for a press this handler saw.
  bool _pressed = false;
};

}  // namespace game::Scripts::MiniGames::TraceTheShape
