/*
 * Pages a catalogue of stickers through a strip: InitializeGame works out how many items fit, and
 * ShowElements replaces the shown items with the page that starts at a given index. The two click
 * handlers move _startIndex by one page and wrap at the ends. Opening and closing the strip share
 * one tween routine. The draw-order counter is static, so it carries on from one handler instance
 * to the next.
 */
#include "templates/sticker_book/StickerBookGameHandler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/tween/tween_animation.h"
#include "minigame/screenshots/ScreenShotManager.h"
#include "templates/sticker_book/StickerBookSpawnable.h"

namespace game::MavoBase::GameTemplates::DragAndDropStickersGame::Scripts {

using namespace engine;

// Makes a throwaway item, since the width comes from its collider and scale. The scale's sign is
// dropped for mirrored items: a box 2 wide at scale -0.5 measures 1. A result of 0 means there was
// no template or no box.
float StickerBookGameHandler::MeasureItemWidth() {
  if (!spawnableUIButton) return 0;
  GameObject* probe = Instantiate(spawnableUIButton, _contentPanel.get());
  if (!probe) return 0;
  float width = 0;
  if (auto* box = probe->GetComponent<BoxCollider2D>()) width = box->size().x * std::fabs(probe->transform()->localScale().x);
  DestroyImmediate(probe);
  return width;
}

void StickerBookGameHandler::InitializeGame() {
  if (_selectionItemWidth <= 0) _selectionItemWidth = MeasureItemWidth();
  const int count = static_cast<int>(stickersData.size());
  if (_selectionItemWidth <= 0) {
    log::Warning("StickerBookGameHandler: the strip item has no width; the whole catalogue is one page");
    // At least 1 even for an empty catalogue, so that a page is never zero items long.
    _numberOfItemsToBeInScreen = std::max(1, count);
  } else {
    // Rounded down so that whole items fit: a visible width of 10 with items 3 wide gives 3.
    _numberOfItemsToBeInScreen = static_cast<int>(std::floor(_viewPortWidth / _selectionItemWidth));
    if (_numberOfItemsToBeInScreen < 1) {
      log::Warning("StickerBookGameHandler: the strip shows less than one item; it shows one");
      _numberOfItemsToBeInScreen = 1;
    }
  }
  ShowElements(_startIndex);
}

void StickerBookGameHandler::ShowElements(int startIndex) {
  if (stickersData.empty()) return;
  for (const Ref<GameObject>& item : _currentVisibleSelectionItems)
    if (GameObject* g = item.get()) {
      // Hidden before Destroy, so an old item whose removal comes later is not seen beside the new
      // page.
      g->SetActive(false);
      Destroy(g);
    }
  _currentVisibleSelectionItems.clear();
  const int count = static_cast<int>(stickersData.size());
  // The last page may be short: with 10 stickers and 4 to a page, start 8 gives end 10 and two
  // items.
  const int end = std::min(count, startIndex + _numberOfItemsToBeInScreen);
  for (int i = std::max(0, startIndex); i < end; ++i) {
    GameObject* item = spawnableUIButton ? Instantiate(spawnableUIButton, _contentPanel.get()) : nullptr;
    if (!item) {
      log::Warning("StickerBookGameHandler: no strip item to show the stickers with");
      return;
    }
    item->transform()->set_localPosition({0, 0, 0});
    if (auto* spawnable = item->GetComponent<StickerBookSpawnable>()) {
      // Must come before SetTemplateAndSprite, which passes the stored box on to the item's
      // CreateTapAndDrag.
      spawnable->SetBoundBox(_boundBox.get());
      const Stickers& s = stickersData[static_cast<size_t>(i)];
      spawnable->SetTemplateAndSprite(s.stickerIcon, _backgrounds, s.stickerTemplate);
    }
    _currentVisibleSelectionItems.emplace_back(item);
  }
}

void StickerBookGameHandler::OnNextClick() {
  _startIndex += _numberOfItemsToBeInScreen;
  // With 10 stickers and 4 to a page the starts run 0, 4, 8, and then 12 wraps to 0.
  if (_startIndex >= static_cast<int>(stickersData.size())) _startIndex = 0;
  ShowElements(_startIndex);
}

void StickerBookGameHandler::OnPreviousClick() {
  // With 10 stickers and 4 to a page, going back from 0 gives -4, which becomes 6 and shows
  // indices 6 to 9.
  _startIndex -= _numberOfItemsToBeInScreen;
  // From the first page back to the last full page (not a page boundary).
  if (_startIndex < 0) _startIndex = std::max(0, static_cast<int>(stickersData.size()) - _numberOfItemsToBeInScreen);
  ShowElements(_startIndex);
}

void StickerBookGameHandler::UpdateParents() {
  for (const Ref<GameObject>& item : _currentVisibleSelectionItems)
    if (item)
      if (auto* spawnable = item->GetComponent<StickerBookSpawnable>()) spawnable->SetParent();
}

// Plays the strip's tweens with the given id. Tweens with ids other than "back" and "move" are not
// stopped, and without a strip nothing happens.
void StickerBookGameHandler::PlayScrollTween(const char* id) {
  engine::Transform* strip = scrollView.get();
  if (!strip) return;
  // Made afresh from where the strip is now: a hide cut short by a quick drop is shown back
  // from where it stopped, not from where the tween was first made.
  const std::vector<TweenAnimation*> anims = strip->gameObject()->GetComponents<TweenAnimation>();
  // The other way's tween, still running, would pull against it.
  for (TweenAnimation* anim : anims)
    if (anim->id != id && (anim->id == "back" || anim->id == "move")) anim->Stop();
  for (TweenAnimation* anim : anims)
    if (anim->id == id) {
      anim->Rebuild();
      anim->Play();
    }
}

void StickerBookGameHandler::OpenScrollView() { PlayScrollTween("back"); }
void StickerBookGameHandler::CloseScrollView() { PlayScrollTween("move"); }

// Grows before it is returned, so the first order handed out is 2.
int StickerBookGameHandler::UpdateSortingGroup() { return ++_sortingOrder; }

void StickerBookGameHandler::TakeScreenShot() {
  if (auto* shots = GameUtils::Scripts::ScreenShotManager::Instance())
    shots->TakeScreenshotAndSave(true);
  else
    log::Warning("StickerBookGameHandler: no screenshot manager in the scene; no picture taken");
}

}  // namespace game::MavoBase::GameTemplates::DragAndDropStickersGame::Scripts
