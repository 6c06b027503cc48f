#pragma once
// Pins its object to a side or corner of the screen, optionally inset by a box collider's half
// size.
#include "engine/core/core.h"
#include "engine/physics2d/collider2d.h"

namespace game::MavoBase::GameTemplates::UtilityScripts {

class AnchorToSide : public engine::Behaviour {
 public:
  enum class AnchorX { Left = 0, Center = 1, Right = 2 };
  enum class AnchorY { Top = 0, Middle = 1, Bottom = 2 };

  AnchorX _anchorX = AnchorX::Center;
  AnchorY _anchorY = AnchorY::Middle;
  engine::Vector2 _offset{0, 0};
  bool _useBoxColliderForOffset = false;
  engine::Ref<engine::BoxCollider2D> _boxCollider;

  // An AutoScale on the object anchors it after scaling instead.
  void Awake() override;
  void Anchor();
  void Anchor(AnchorX anchorX, AnchorY anchorY, engine::Vector2 offset);
  void Anchor(AnchorX anchorX, AnchorY anchorY, engine::Vector2 offset, engine::BoxCollider2D* boxCollider);
};

}  // namespace game::MavoBase::GameTemplates::UtilityScripts
