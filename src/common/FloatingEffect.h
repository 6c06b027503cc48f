#pragma once
// Objects that bob up and down on a sine wave: in 2D (local position), in 3D (world position)
// and on the canvas (anchored position). The resting place is taken at wake; x (and z) are held
// there every frame.
#include "engine/core/core.h"
#include "engine/ui/rect_transform.h"

namespace game::Orbly::GameUtils {

// The shared wave: y = rest + amplitude * sin(startTime + amplitude + speed * t).
float FloatingOffset(float amplitude, float speed, float startTime, double t);

// Bobs its local position.
class FloatingEffect2D : public engine::Behaviour {
 public:
  float amplitude = 1.0f;
  float speed = 1.0f;
  float startTime = 0.0f;
  float _originalY = 0.0f;
  engine::Vector3 _targetPos{0.0f};

 protected:
  void Awake() override;
  void LateUpdate() override;
};

// Bobs its world position.
class FloatingEffect3D : public engine::Behaviour {
 public:
  float amplitude = 1.0f;
  float speed = 1.0f;
  float startTime = 0.0f;
  float _originalY = 0.0f;
  engine::Vector3 _targetPos{0.0f};

 protected:
  void Awake() override;
  void LateUpdate() override;
};

// Bobs the anchored position of its layout rectangle, in canvas units.
class FloatingEffectUI : public engine::Behaviour {
 public:
  float amplitude = 30.0f;
  float speed = 1.0f;
  float startTime = 0.0f;
  float _originalY = 0.0f;
  engine::Vector3 _targetPos{0.0f};
  engine::Ref<engine::RectTransform> _rectTransform;

 protected:
  void Awake() override;
  void LateUpdate() override;
};

}  // namespace game::Orbly::GameUtils
