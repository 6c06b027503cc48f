#pragma once
// Fires once the tool has rested on an item for TimeInSeconds; leaving the item starts the
// count again, and a fired item must be dragged over anew.
#include "minigame/touch/hover_action/HoverAction.h"
#include "engine/physics2d/collider2d.h"

namespace game::MavoBase::GameUtils::Scripts::Basic::HoverAction {

class TimerHoverAction : public HoverAction {
 public:
  float TimeInSeconds = 0.0f;
  bool AutoResetPosition = false;
  engine::Event<> OnTimerEnd;

  void OnPointerDown(Draggable*) override {}
  void OnDrag(Draggable* draggable, Container* container) override;
  void OnPointerUp(Draggable* draggable, Container* container) override;

  float TimeElapsed() const { return _timeElapsed; }

 protected:
  void Start() override;
  void Update() override;

 private:
  void ClearItem();
  engine::Ref<Draggable> _draggable;
  engine::Ref<engine::Collider2D> _selfCollider;
  engine::Ref<engine::Collider2D> _hoverCollider;
  engine::Ref<Container> _hoverEntity;
  float _timeElapsed = 0.0f;
};

}  // namespace game::MavoBase::GameUtils::Scripts::Basic::HoverAction
