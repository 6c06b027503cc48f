/*
 * Remembers the sorting layer the sticker starts on; each update then takes the next number from
 * the handler's counter and puts that layer back. Without a handler the order stays as it is and
 * the layer is still restored.
 */
#include "templates/sticker_book/SortingGroupUpdater.h"

#include "templates/sticker_book/StickerBookGameHandler.h"

namespace game::MavoBase::GameTemplates::DragAndDropStickersGame::Scripts {

void SortingGroupUpdater::Start() {
  _sortingGroup = GetComponent<engine::SortingGroup>();
  if (_sortingGroup) _mySortingLayer = _sortingGroup->sortingLayerName();
}

void SortingGroupUpdater::UpdateTheSortingGroup() {
  engine::SortingGroup* group = _sortingGroup.get();
  if (!group) return;
  if (auto* handler = StickerBookGameHandler::Instance()) group->sortingOrder = handler->UpdateSortingGroup();
  group->set_sortingLayerName(_mySortingLayer);
}

}  // namespace game::MavoBase::GameTemplates::DragAndDropStickersGame::Scripts
