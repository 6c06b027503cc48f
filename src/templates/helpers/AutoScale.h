#pragma once
// Scales its object to the screen: a blend of the width and height fits, a percentage, limits.
#include "engine/core/core.h"
#include "engine/physics2d/collider2d.h"

namespace game::MavoBase::GameTemplates::UtilityScripts {

class AutoScale : public engine::Behaviour {
 public:
  // The object's size at scale 1.
  engine::Vector2 _size{1, 1};
  bool _getSizeFromBoxCollider = false;
  engine::Ref<engine::BoxCollider2D> _boxCollider;
  // 0 fits the width, 1 the height.
  float _matchWidthOrHeight = 0;
  float _scalePercent = 0;
  float _minScale = 0.25f;
  float _maxScale = 1;
  float _scaleValue = 0;

  void Awake() override;
  float GetScaleValue() const { return _scaleValue; }
  // The scale for a visible world of `screen` (width, height).
  float ScaleFor(engine::Vector2 screen) const;

 private:
  engine::Routine ScaleRoutine();
};

}  // namespace game::MavoBase::GameTemplates::UtilityScripts
