#pragma once
// Throws its object each time it is enabled: an optional push down and sideways, an optional spin.
#include <string_view>

#include "engine/core/core.h"
#include "engine/physics2d/rigidbody2d.h"

namespace game::MavoBase::GameTemplates::BasketCatchFallingObjects::Scripts {

class SimpleRigidbody2D : public engine::Behaviour {
 public:
  bool haveInitialDeviation = false;
  // Range of the sideways factor of the push.
  float minDeviation = -1.0f;
  float maxDeviation = 1.0f;
  float force = 1.0f;
  bool haveInitialAngularVelocity = false;
  // Smallest and largest spin, degrees a second.
  engine::Vector2 angularVelocityRange{-90.0f, 90.0f};

  void Awake() override;
  void OnEnable() override;
  // "Dynamic", "Kinematic" or "Static"; any other text is logged and changes nothing.
  void UpdateBodyType(std::string_view name);

 private:
  engine::Ref<engine::Rigidbody2D> _rigidbody2D;
};

}  // namespace game::MavoBase::GameTemplates::BasketCatchFallingObjects::Scripts
