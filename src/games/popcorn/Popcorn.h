#pragma once
// A popcorn piece: it goes once it falls onto the floor below the play area.
#include "engine/core/core.h"
#include "engine/physics2d/collider2d.h"

namespace game {

class Popcorn : public engine::Behaviour {
 public:
  engine::Ref<engine::Collider2D> _bottomBorder;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};

}  // namespace game
