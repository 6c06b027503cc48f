#pragma once
// On a sticker: its matching tag for the book, the delete area's tag, and the shrink (its tween
// animation "SpriteScale") that takes it away when it is dropped there.
#include <string>

#include "engine/core/core.h"
#include "minigame/touch/Draggable.h"
#include "minigame/touch/Entity.h"

namespace game::MavoBase::GameTemplates::DragAndDropStickersGame::Scripts {

class StickerController : public GameUtils::Scripts::Entity {
 public:
  std::string UniqueID;
  std::string deleteTag;

  // Bound to the sticker's release: on the delete area it shrinks away.
  void CheckAndRespond();
  // Shrinks, and is no longer dragged.
  void RespondToDelete();
  GameUtils::Scripts::Draggable* GetDraggable() const { return _draggable.get(); }
  bool Deleted() const { return _deleted; }

 protected:
  void Awake() override;

 private:
  engine::Ref<GameUtils::Scripts::Draggable> _draggable;
  bool _deleted = false;
};

}  // namespace game::MavoBase::GameTemplates::DragAndDropStickersGame::Scripts
