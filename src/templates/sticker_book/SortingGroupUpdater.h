#pragma once
// On a sticker: a touch brings it in front of every other sticker, on its own layer again (the
// touch kit lifts a held draggable to its selection layer).
#include <string>

#include "engine/core/core.h"
#include "engine/render/renderer.h"

namespace game::MavoBase::GameTemplates::DragAndDropStickersGame::Scripts {

class SortingGroupUpdater : public engine::Behaviour {
 public:
  void Start() override;
  // Bound to the sticker's touch.
  void UpdateTheSortingGroup();

 private:
  engine::Ref<engine::SortingGroup> _sortingGroup;
  std::string _mySortingLayer;
};

}  // namespace game::MavoBase::GameTemplates::DragAndDropStickersGame::Scripts
