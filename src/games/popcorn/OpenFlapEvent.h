#pragma once
// The cooker's flap opens while the scoop is at it and closes 2 s after the scoop has left.
#include "engine/core/core.h"
#include "engine/physics2d/collider2d.h"

namespace game {

class OpenFlapEvent : public engine::Behaviour {
 public:
  engine::Ref<engine::Collider2D> _popcornScoop;
  engine::Ref<engine::Transform> _flapPivot;

  void Start() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnTriggerExit2D(engine::Collider2D* other) override;

 private:
  engine::Vector3 _initialAngle{0, 0, 0}, _targetAngle{0, 0, -45};
};

}  // namespace game
