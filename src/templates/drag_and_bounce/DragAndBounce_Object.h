#pragma once
// One character of the drag-and-bounce toy: a tap plays a move, a hard knock a hit, and now and
// then an expression. The speed of the last physics step is kept, so a collision reads the
// speed the character had before the knock.
#include "templates/drag_and_bounce/DragAndBounceGameHandler.h"
#include "engine/core/core.h"
#include "engine/physics2d/rigidbody2d.h"

namespace game::MavoBase::GameTemplates::DragAndBounceGame::Scripts {

class DragAndBounce_Object : public engine::Behaviour {
 public:
  static constexpr float HitSpeed = 10.0f;
  static constexpr int MinIdleSeconds = 5;
  static constexpr int MaxIdleSeconds = 8;

  void Start() override;
  void FixedUpdate() override;
  // A tap: a move animation and the handler's tap event.
  void OnTap();
  // A collision: at the speed of a hard knock, a hit animation and the handler's hit event.
  void OnHit();
  engine::Vector3 VelocityBeforeImpact() const { return _velocityBeforeImpact; }
  int IdleSeconds() const { return _idleSeconds; }

 private:
  engine::Routine IdleRoutine();
  engine::Ref<DragAndBounceGameHandler> _gameHandler;
  engine::Ref<engine::Rigidbody2D> _rb;
  engine::Vector3 _velocityBeforeImpact{0.0f};
  int _idleSeconds = 0;
};

}  // namespace game::MavoBase::GameTemplates::DragAndBounceGame::Scripts
