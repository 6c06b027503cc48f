#pragma once
// Over the bag the scoop tilts and pours; away from it, it straightens again.
#include "engine/core/core.h"
#include "engine/physics2d/collider2d.h"

namespace game {

class RotateScoopEvent : public engine::Behaviour {
 public:
  engine::Ref<engine::Collider2D> _popcornScoop;
  float _zAngle = 60.0f;

  void Start() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnTriggerExit2D(engine::Collider2D* other) override;

 private:
  engine::Vector3 _initialAngle{0, 0, 0}, _targetAngle{0, 0, 0};
};

}  // namespace game
