#pragma once
// Gives a body its spin and speed when it starts: the halves of a cut fruit flying apart.
#include "engine/core/core.h"
#include "engine/physics2d/rigidbody2d.h"

namespace game::MavoBase::GameTemplates::FruitSlash2D {

class AngularVelocity2DAwakeSetter : public engine::Behaviour {
 public:
  // Degrees a second.
  float angularVelocity = 0.0f;
  engine::Vector2 velocity{0.0f};
  // The body it sets; its own object's when left empty.
  engine::Ref<engine::Rigidbody2D> rb;

  void Start() override;
};

}  // namespace game::MavoBase::GameTemplates::FruitSlash2D
