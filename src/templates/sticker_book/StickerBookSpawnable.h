#pragma once
// One item of the sticker strip: shows its sticker's icon and hands its template to the item's
// CreateTapAndDrag; a sticker made from it goes under the book's page shown when it is let go,
// and once placed draws in front and starts its animation.
#include <memory>
#include <vector>

#include "engine/core/core.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "templates/sticker_book/CreateTapAndDrag.h"

namespace game::MavoBase::GameTemplates::DragAndDropStickersGame::Scripts {

class StickerBookSpawnable : public engine::Behaviour {
 public:
  // Scene data: the item's icon, and a renderer whose draw order each placement raises (may be
  // empty).
  engine::Ref<engine::SpriteRenderer> _Image;
  engine::Ref<engine::SpriteRenderer> _templateSprite;
  // The page chosen for its stickers, and the pages.
  engine::Ref<engine::GameObject> parent;
  std::vector<engine::Ref<engine::GameObject>> parents;

  void Awake() override;
  void SetBoundBox(engine::BoxCollider2D* box);
  void SetTemplateAndSprite(std::shared_ptr<engine::Sprite> icon, const std::vector<engine::Ref<engine::GameObject>>& backgrounds,
                            engine::Prefab stickerTemplate);
  // The last page of `parents` that is shown (unchanged when none is).
  void SetParent();
  // A sticker was placed: draw orders, its animation, the handler's placed event.
  void OnClick();
  void SetAnimatedState();
  // Bound to the release: the new sticker goes under the chosen page.
  void OnPointerUpSetParent();
  void OnStartDraggingSticker();
  // Bound to the start of a drag: the new sticker's first placement is this item's OnClick;
  // later moves of it on the page are no new sticker.
  void ListenForPlacement();
  void OnEndDraggingSticker();
  CreateTapAndDrag* TapAndDrag() const { return _tapAndDrag.get(); }

 private:
  static inline int sortingorder = 0;
  engine::Ref<CreateTapAndDrag> _tapAndDrag;
  engine::Ref<engine::BoxCollider2D> _boundBox;
};

}  // namespace game::MavoBase::GameTemplates::DragAndDropStickersGame::Scripts
