#pragma once
// Small movers and layouts of the UI and the world: a bobbing balloon, a floating UI element
// that waits for its layout, and a column layout that grows sideways.
#include "engine/core/core.h"
#include "engine/ui/rect_transform.h"

namespace game {

// Sways its world position up and down (or side to side) from where it started.
class BalloonEffect : public engine::Behaviour {
 public:
  enum class EffectType { Vertical = 0, Horizontal = 1 };

  EffectType _effectType = EffectType::Vertical;
  float _amplitude = 20.0f;
  float _speed = 2.0f;
  engine::Ref<engine::Transform> _transform;
  engine::Vector3 _targetPos{0.0f};
  float _initialValue = 0.0f;
  float _timeOffset = 0.0f;

 protected:
  void Awake() override { _transform = transform(); }
  void Start() override;
  void Update() override;
};

// Floats a UI element about the place its layout gave it at the end of the first frame.
class UIFloatingEffect : public engine::Behaviour {
 public:
  float _amplitude = 20.0f;
  float _speed = 2.0f;
  engine::Ref<engine::RectTransform> _rectTransform;
  engine::Vector3 _targetPos{0.0f};
  float _initialY = 0.0f;
  float _timeOffset = 0.0f;

 protected:
  void Awake() override { _rectTransform = GetComponent<engine::RectTransform>(); }
  void Start() override { StartCoroutine(CaptureRest()); }
  void Update() override;

 private:
  engine::Routine CaptureRest();
  bool captured_ = false;
};

// Lays its children top-down in columns that fill its height, then takes the width they need.
class HorizontalSpanLayoutGroup : public engine::Behaviour {
 public:
  float spacing = 0.0f;
  engine::Vector3 padding{0.0f};  // x = left, y = top, z = right

  void UpdateLayout();

 protected:
  void Start() override { UpdateLayout(); }
  void Update() override { UpdateLayout(); }
};

}  // namespace game
