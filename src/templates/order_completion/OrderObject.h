#pragma once
// One good of the shop, on a template the pool copies onto the shelves: its icon in an order,
// the draggable the child moves, and how it settles once delivered.
#include <memory>

#include "minigame/touch/Draggable.h"
#include "engine/core/core.h"
#include "engine/render/sprite.h"

namespace game::MavoBase::GameTemplates::OrderCompletion::Scripts {

class OrderObject : public engine::Behaviour {
 public:
  static constexpr float AcceptSeconds = 0.5f;

  std::shared_ptr<engine::Sprite> _orderIcon;
  engine::Ref<MavoBase::GameUtils::Scripts::Draggable> ObjectDraggable;
  engine::Vector3 ObjectAngleOnAccept{0, 0, 0};
  bool OverrideObjectScale = false;
  engine::Vector3 ObjectScale{1, 1, 1};

  // `_orderIcon`, else the sprite of the first sprite renderer on the object or below it.
  std::shared_ptr<engine::Sprite> OrderIcon() const;
  // Delivered: turns to its angle and is no longer draggable.
  void AcceptObject();
};

}  // namespace game::MavoBase::GameTemplates::OrderCompletion::Scripts
