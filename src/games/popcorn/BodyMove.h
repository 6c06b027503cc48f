#pragma once
// A held body follows the finger at a fixed speed, as a physics move, so that what it pushes on
// the way is pushed rather than passed through.
#include <optional>

#include "engine/core/core.h"
#include "engine/input/event_system.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/render/camera.h"

namespace game {

inline constexpr float kHeldBodySpeed = 15.0f;

// The world point of the first touch when one rests or moves on the screen (not one that begins,
// ends or is cancelled this frame).
std::optional<engine::Vector2> HeldTouchPoint(engine::Camera* camera);

// Ends the body's running move and starts one towards `to` at kHeldBodySpeed.
void MoveBodyTowards(engine::Rigidbody2D* body, engine::Vector2 to);

// A body a press on it takes and a finger then moves, one physics step at a time.
class HeldBody : public engine::Behaviour, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
 public:
  bool Held() const { return _moveScoop; }
  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;
  void Start() override;
  void FixedUpdate() override;

 protected:
  virtual engine::Rigidbody2D* Body() const = 0;
  // Where the body goes for the finger at `finger`; nothing keeps it where it is.
  virtual std::optional<engine::Vector2> Towards(engine::Vector2 finger) const { return finger; }

 private:
  engine::Ref<engine::Camera> _mainCamera;
  bool _moveScoop = false;
};

}  // namespace game
