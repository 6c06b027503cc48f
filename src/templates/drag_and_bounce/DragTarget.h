#pragma once
// Turns a finger into a spring: the body under the touch is pulled by a target joint, anchored
// where it was touched, towards the finger until it lets go. A touch that finds no body takes
// nothing; the finger's lifting is told either way.
#include "engine/core/core.h"
#include "engine/physics2d/joints2d.h"

namespace game::MavoBase::GameTemplates::DragAndBounceGame::Scripts {

class DragTarget : public engine::Behaviour {
 public:
  // The layers whose bodies can be taken.
  int dragLayers = ~0;
  // The spring's damping ratio and frequency (hertz).
  float damping = 1.0f;
  float frequency = 5.0f;
  engine::Event<> onPointerDownEvent, onDragEvent, onPointerUpEvent;
  // Draws the spring, a thin red line from the anchor to the finger, while a body is held: a
  // debugging aid that a game switches off.
  bool drawDebugLine = true;

  void Update() override;
  void OnDisable() override;
  // The touch at `screen` pixels, as the frame's input would give it.
  void PointerDown(engine::Vector2 screen);
  void Drag(engine::Vector2 screen);
  void PointerUp();

  engine::TargetJoint2D* joint() const { return _targetJoint.get(); }

 private:
  engine::Vector2 WorldPoint(engine::Vector2 screen) const;
  void ShowLine(bool on);
  engine::Ref<engine::TargetJoint2D> _targetJoint;
  engine::Ref<engine::GameObject> _line;
  engine::Color _color = engine::Color(1, 0, 0, 1);
};

}  // namespace game::MavoBase::GameTemplates::DragAndBounceGame::Scripts
