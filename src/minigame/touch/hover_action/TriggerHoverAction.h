#pragma once
// Relays enter, stay (each physics step) and exit for the items the tool is dragged over; an
// item leaves when it stops overlapping, also after the release.
#include <vector>

#include "minigame/touch/hover_action/HoverAction.h"
#include "minigame/touch/Entity.h"

namespace game::MavoBase::GameUtils::Scripts::Basic::HoverAction {

class TriggerHoverAction : public HoverAction {
 public:
  bool AutoResetPosition = false;
  engine::Event<Entity*> OnTriggerEnterEvent;
  engine::Event<Entity*> OnTriggerStayEvent;
  engine::Event<Entity*> OnTriggerExitEvent;

  void OnPointerDown(Draggable*) override {}
  void OnDrag(Draggable* draggable, Container* container) override;
  void OnPointerUp(Draggable* draggable, Container* container) override;

 protected:
  void Start() override;
  void FixedUpdate() override;

 private:
  engine::Ref<Draggable> _draggable;
  engine::Ref<engine::Collider2D> _selfCollider;
  std::vector<engine::Ref<Entity>> _entities;  // in order of entry
};

}  // namespace game::MavoBase::GameUtils::Scripts::Basic::HoverAction
