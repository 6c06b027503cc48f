#pragma once
// The tool fades the items it passes over: one step per entry onto an item, or continuously
// while it rests on one (HoldToErase). An item at alpha 0 is erased and never hovered again.
#include "minigame/touch/hover_action/HoverAction.h"
#include "minigame/touch/SpriteRendererGroup.h"
#include "engine/input/event_system.h"
#include "engine/physics2d/collider2d.h"

namespace game::MavoBase::GameUtils::Scripts::Basic::HoverAction {

class EraserHoverAction : public HoverAction, public engine::IDragHandler {
 public:
  float AlphaChangePerSecond = 0.2f;  // per second while held, or per pass
  bool HoldToErase = false;
  engine::Prefab TemplateToInstantiate;  // copied under each erased item
  int NumItemsToErase = 0;
  bool AutoResetPosition = false;
  engine::Event<engine::Transform*> OnItemErase;
  engine::Event<> OnAllItemsErased;

  void OnPointerDown(Draggable*) override {}
  void OnDrag(Draggable* draggable, Container* container) override;
  void OnPointerUp(Draggable* draggable, Container* container) override;
  // The tool's own drag: the next pass may erase once the tool has left the item.
  void OnDrag(engine::PointerEventData& e) override;

  int ItemsErased() const { return _itemsErased; }

 protected:
  void Start() override;
  void FixedUpdate() override;

 private:
  void Erase(float amount);
  void CheckAllErased();
  engine::Ref<Container> _container;
  engine::Ref<engine::Collider2D> _containerInteractionCollider;
  engine::Ref<engine::Collider2D> _draggableInteractionCollider;
  engine::Ref<SpriteRendererGroup> _spriteRendererGroup;
  bool _erase = true;
  int _itemsErased = 0;
};

}  // namespace game::MavoBase::GameUtils::Scripts::Basic::HoverAction
