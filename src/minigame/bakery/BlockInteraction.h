#pragma once
// While an object that carries a drop container lies over this trigger, that container takes
// nothing: a bowl put down over a target blocks it until it is taken away.
#include "engine/core/core.h"
#include "engine/physics2d/collider2d.h"

namespace game::IceCream {

class BlockInteraction : public engine::Behaviour {
 public:
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnTriggerExit2D(engine::Collider2D* other) override;
};

}  // namespace game::IceCream
