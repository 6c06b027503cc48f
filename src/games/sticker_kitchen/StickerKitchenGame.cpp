/*
 * Follows each sticker from the strip to the page and decides when the book is done. A drag runs
 * as started, then perhaps placed, then dropped; the flag set by the placing tells the drop
 * whether the sticker was lost. Enough placed stickers arm the done button, whose press ends the
 * mini-game.
 */
#include "games/sticker_kitchen/StickerKitchenGame.h"

#include "templates/helpers/FeedbackSounds.h"
#include "templates/sticker_book/StickerController.h"
#include "engine/core/log.h"
#include "engine/tween/tween.h"

namespace game::StickerKitchen {

using namespace engine;
namespace SB = MavoBase::GameTemplates::DragAndDropStickersGame::Scripts;
namespace Sounds = MavoBase::GameTemplates::UtilityScripts::FeedbackSounds;

void StickerKitchenRound::Awake() { _miniGame = GetComponent<MavoBase::Core::Scripts::MiniGame>(); }

void StickerKitchenRound::OnStickerStarted(SB::StickerBookSpawnable* item) {
  // Cleared at each start, or a sticker kept earlier would hide the loss of this one.
  _placedThisDrag = false;
  Sounds::Pick();
  SB::CreateTapAndDrag* maker = item ? item->TapAndDrag() : nullptr;
  GameObject* sticker = maker ? maker->CreatedObject.get() : nullptr;
  // Remembered because OnPlaced is told nothing about which sticker it was.
  _sticker = sticker;
}

void StickerKitchenRound::OnStickerDropped(SB::StickerBookSpawnable* item) {
  SB::CreateTapAndDrag* maker = item ? item->TapAndDrag() : nullptr;
  GameObject* sticker = maker ? maker->CreatedObject.get() : nullptr;
  if (!sticker || _placedThisDrag) return;
  auto* controller = sticker->GetComponent<SB::StickerController>();
  // A sticker thrown away through its controller is no loss, so there is no wrong sound.
  if (controller && controller->Deleted()) return;
  ++_lost;
  Sounds::Wrong();
}

void StickerKitchenRound::OnPlaced() {
  _placedThisDrag = true;
  ++_placed;
  Sounds::Right();
  if (GameObject* sticker = _sticker.get())
    if (ParticleSystem* p = sparkle.get()) {
      p->transform()->set_position(sticker->transform()->position() + Vector3{0, 0, -0.2f});
      p->Play();
    }
  if (_placed >= StickersBeforeDone && doneButton) doneButton->Arm();
}

void StickerKitchenRound::OnTurnPage() {
  if (_finished || pages.size() < 2) return;
  Sounds::Pick();
  // Wraps round: with two pages, 0 goes to 1 and 1 back to 0.
  _page = (_page + 1) % static_cast<int>(pages.size());
  for (size_t i = 0; i < pages.size(); ++i)
    if (pages[i]) pages[i]->SetActive(static_cast<int>(i) == _page);
  // Comes after the switch, so the handler sees the page that is now active.
  if (handler) handler->UpdateParents();
}

void StickerKitchenRound::OnDone() {
  if (_finished) return;
  _finished = true;
  if (handler) handler->CloseScrollView();
  if (auto* miniGame = _miniGame.get())
    miniGame->EndGame(EndDelaySeconds);
  else
    log::Info("StickerKitchen: the page is done, without a mini-game to end");
}

std::optional<std::pair<Vector3, Vector3>> StickerKitchenRound::NextGesture() const {
  if (_finished || !handler) return std::nullopt;
  if (doneButton && doneButton->Armed()) {
    const Vector3 at = doneButton->transform()->position();
    // Equal start and end stand for a tap instead of a drag.
    return std::make_pair(at, at);
  }
  const auto& items = handler->VisibleItems();
  if (items.empty() || !items.front() || !items.front()->activeInHierarchy()) return std::nullopt;
  // Onto the page, a little to the side of the middle each time.
  const Vector3 from = items[static_cast<size_t>(_placed) % items.size()]->transform()->position();
  // The x runs -2.0, -0.7, 0.6, 1.9 for the first four stickers and then starts again.
  return std::make_pair(from, Vector3{-2.0f + 1.3f * static_cast<float>(_placed % 4), 1.0f, 0});
}

}  // namespace game::StickerKitchen
