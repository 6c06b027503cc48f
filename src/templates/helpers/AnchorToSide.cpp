/*
 * Places the object by the visible world size, taking the screen as centred on the world origin.
 * The overloads store their settings before anchoring, so a later plain Anchor call, such as the
 * one AutoScale makes, repeats them.
 */
#include "templates/helpers/AnchorToSide.h"

#include "templates/helpers/AutoScale.h"
#include "templates/helpers/ScreenExtents.h"

namespace game::MavoBase::GameTemplates::UtilityScripts {

void AnchorToSide::Awake() {
  if (!GetComponent<AutoScale>()) Anchor();
}

void AnchorToSide::Anchor() {
  engine::Vector2 screen = VisibleWorldSize();
  float w = screen.x, h = screen.y;
  float hx = 0, hy = 0;
  if (_useBoxColliderForOffset && _boxCollider) {
    engine::Vector3 e = _boxCollider->bounds().extents;
    hx = e.x;
    hy = e.y;
  }
  // A centred axis uses the offset alone. On a screen 10 wide, with an offset of 0.5 and a half
  // width of 1, left gives -3.5 and right 4.5: the offset is added as signed on both sides, while
  // the collider's half size always insets.
  float x = _offset.x, y = _offset.y;
  if (_anchorX == AnchorX::Left) x = -w / 2 + _offset.x + hx;
  if (_anchorX == AnchorX::Right) x = w / 2 + _offset.x - hx;
  if (_anchorY == AnchorY::Top) y = h / 2 + _offset.y - hy;
  if (_anchorY == AnchorY::Bottom) y = -h / 2 + _offset.y + hy;
  engine::Vector3 p = transform()->position();
  transform()->set_position({x, y, p.z});
}

void AnchorToSide::Anchor(AnchorX anchorX, AnchorY anchorY, engine::Vector2 offset) {
  _anchorX = anchorX;
  _anchorY = anchorY;
  _offset = offset;
  _useBoxColliderForOffset = false;
  Anchor();
}

void AnchorToSide::Anchor(AnchorX anchorX, AnchorY anchorY, engine::Vector2 offset, engine::BoxCollider2D* boxCollider) {
  _anchorX = anchorX;
  _anchorY = anchorY;
  _offset = offset;
  _useBoxColliderForOffset = true;
  _boxCollider = boxCollider;
  Anchor();
}

}  // namespace game::MavoBase::GameTemplates::UtilityScripts
