#pragma once
// An open-ended sticker book: a strip of sticker buttons, shown a page at a time, lies over the
// book; a sticker dragged out of the strip is made under the finger and stays where it is dropped
// on the book's page. Placed stickers can be moved again inside the book, come in front when
// touched, start their idle animation once placed and shrink away on the delete area.
#include <memory>
#include <string>
#include <vector>

#include "common/SingletonBehaviour.h"
#include "engine/core/core.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/sprite.h"

namespace game::MavoBase::GameTemplates::DragAndDropStickersGame::Scripts {

struct Stickers {
  std::shared_ptr<engine::Sprite> stickerIcon;
  engine::Prefab stickerTemplate;
};

class StickerBookGameHandler : public Orbly::GameUtils::SingletonBehaviour<StickerBookGameHandler> {
 public:
  // Scene data: the strip item (a StickerBookSpawnable and a CreateTapAndDrag, its width the
  // width of its box collider), the book's pages, the catalogue in strip order, the strip (its
  // tween animations "back" show it and "move" hide it), the parent of the items and the width
  // of the strip's visible part.
  engine::Prefab spawnableUIButton;
  std::vector<engine::Ref<engine::GameObject>> _backgrounds;
  std::vector<Stickers> stickersData;
  engine::Ref<engine::Transform> scrollView;
  engine::Ref<engine::Transform> _contentPanel;
  float _viewPortWidth = 0;
  // Measured from the strip item when not set.
  float _selectionItemWidth = 0;
  int _numberOfItemsToBeInScreen = 0;
  int _startIndex = 0;
  // Raised on each placement.
  engine::Event<> onStickerPlacedEvent;
  // Where placed stickers can be dragged.
  engine::Ref<engine::BoxCollider2D> _boundBox;

  void InitializeGame();
  // The page of the strip that starts at catalogue index `startIndex`.
  void ShowElements(int startIndex);
  void OnPreviousClick();
  void OnNextClick();
  // The shown page of the book changed: the strip items take the page now shown.
  void UpdateParents();
  void OpenScrollView();
  void CloseScrollView();
  // The next draw order for a touched or placed sticker: every sticker of the run comes in
  // front of the ones before it.
  int UpdateSortingGroup();
  void TakeScreenShot();
  const std::vector<engine::Ref<engine::GameObject>>& VisibleItems() const { return _currentVisibleSelectionItems; }

 private:
  void PlayScrollTween(const char* id);
  float MeasureItemWidth();
  static inline int _sortingOrder = 1;
  std::vector<engine::Ref<engine::GameObject>> _currentVisibleSelectionItems;
};

}  // namespace game::MavoBase::GameTemplates::DragAndDropStickersGame::Scripts
