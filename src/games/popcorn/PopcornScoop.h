#pragma once
// The scoop: held by a press on it, it follows the finger (never left of the cooker's side).
#include "games/popcorn/BodyMove.h"

namespace game {

class PopcornScoop : public HeldBody {
 public:
  engine::Ref<engine::Rigidbody2D> _rigidbody2D;
  float _leftBoundary = -100.0f;

 protected:
  engine::Rigidbody2D* Body() const override { return _rigidbody2D.get(); }
  std::optional<engine::Vector2> Towards(engine::Vector2 finger) const override;
};

}  // namespace game
