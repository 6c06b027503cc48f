/*
 * Sets up one strip item and follows the sticker made from it. SetTemplateAndSprite fills the
 * item's CreateTapAndDrag, and the later steps reach the sticker through that component's
 * CreatedObject. ListenForPlacement therefore has to run after the drag has made the copy and
 * before the drop is checked; the placement event then leads to OnClick. Dragging also closes the
 * strip, and the end of the drag opens it again.
 */
#include "templates/sticker_book/StickerBookSpawnable.h"

#include <memory>

#include "engine/anim/animator.h"
#include "minigame/touch/Draggable.h"
#include "engine/render/renderer.h"
#include "templates/sticker_book/StickerBookGameHandler.h"

namespace game::MavoBase::GameTemplates::DragAndDropStickersGame::Scripts {

using namespace engine;

void StickerBookSpawnable::Awake() {
  if (!_tapAndDrag) _tapAndDrag = GetComponent<CreateTapAndDrag>();
}

void StickerBookSpawnable::SetBoundBox(BoxCollider2D* box) { _boundBox = box; }

void StickerBookSpawnable::SetTemplateAndSprite(std::shared_ptr<Sprite> icon, const std::vector<Ref<GameObject>>& backgrounds,
                                                Prefab stickerTemplate) {
  if (SpriteRenderer* image = _Image.get()) image->set_sprite(std::move(icon));
  // Looked up again so that this setup does not depend on Awake having run.
  _tapAndDrag = GetComponent<CreateTapAndDrag>();
  if (CreateTapAndDrag* t = _tapAndDrag.get()) {
    t->objectToCreate = std::move(stickerTemplate);
    t->SetBoundBox(_boundBox.get());
  }
  parents = backgrounds;
  SetParent();
}

void StickerBookSpawnable::SetParent() {
  for (const Ref<GameObject>& page : parents)
    if (page && page->activeInHierarchy()) parent = page;
}

void StickerBookSpawnable::OnClick() {
  // The counter is static, so all strip items draw from one sequence, which starts at 0.
  if (SpriteRenderer* r = _templateSprite.get()) r->sortingOrder = sortingorder++;
  // Done before the placed event, so its listeners find the sticker already animated and in its
  // new draw order.
  SetAnimatedState();
  if (auto* handler = StickerBookGameHandler::Instance()) handler->onStickerPlacedEvent.Invoke();
}

void StickerBookSpawnable::SetAnimatedState() {
  CreateTapAndDrag* t = _tapAndDrag.get();
  GameObject* sticker = t ? t->CreatedObject.get() : nullptr;
  if (!sticker) return;
  if (auto* anim = sticker->GetComponentInChildren<Animator>(true)) anim->set_enabled(true);
  auto* handler = StickerBookGameHandler::Instance();
  // The counter is advanced only when there is a group to receive the number.
  if (auto* group = sticker->GetComponent<SortingGroup>(); group && handler) group->sortingOrder = handler->UpdateSortingGroup();
}

void StickerBookSpawnable::OnPointerUpSetParent() {
  CreateTapAndDrag* t = _tapAndDrag.get();
  GameObject* sticker = t ? t->CreatedObject.get() : nullptr;
  if (sticker && parent) sticker->transform()->SetParent(parent->transform(), true);
}

void StickerBookSpawnable::OnStartDraggingSticker() {
  if (auto* handler = StickerBookGameHandler::Instance()) handler->CloseScrollView();
}

void StickerBookSpawnable::ListenForPlacement() {
  CreateTapAndDrag* t = _tapAndDrag.get();
  GameObject* sticker = t ? t->CreatedObject.get() : nullptr;
  auto* drag = sticker ? sticker->GetComponent<GameUtils::Scripts::Draggable>() : nullptr;
  if (!drag) return;
  // The listener needs its own token to remove itself, but AddListener returns that token only
  // after the lambda is built; both share this holder, which is filled by the assignment.
  auto token = std::make_shared<ListenerToken>();
  *token = drag->onCorrectHandledEvent.AddListener(this, [self = Ref<StickerBookSpawnable>(this),
                                                          d = Ref<GameUtils::Scripts::Draggable>(drag), token] {
    // Taken off before OnClick runs, so one placement is counted once for this sticker.
    if (d) d->onCorrectHandledEvent.RemoveListener(*token);
    if (self) self->OnClick();
  });
}

void StickerBookSpawnable::OnEndDraggingSticker() {
  if (auto* handler = StickerBookGameHandler::Instance()) handler->OpenScrollView();
}

}  // namespace game::MavoBase::GameTemplates::DragAndDropStickersGame::Scripts
