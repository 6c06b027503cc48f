#include "templates/memory_match/InititalCardFlip.h"

#include "common/extensions/CustomExtensions.h"
#include "services/core/PlayerPrefsHandler.h"

namespace game::Scripts::MiniGames::MemoryCardGame {

using MavoBase::GameTemplates::MemoryMatch::Scripts::MemoryCard;

void InititalCardFlip::FlipAllCards() {
  if (_previewing) return;
  StartCoroutine(Preview());
}

void InititalCardFlip::UpdateAudioPlayerStatus() {
  if (auto* source = _audioSource.get())
    source->set_enabled(PlayerPrefsHandler::GetStatus(PrefsAttribute::SoundsStatus));
}

engine::Routine InititalCardFlip::Preview() {
  _previewing = true;
  _memoryCards.clear();
  if (auto* parent = _cardObjectParent.get())
    for (engine::GameObject* child : Library::Extensions::CustomExtensions::GetChildObjects(parent))
      if (auto* card = child->GetComponent<MemoryCard>()) _memoryCards.emplace_back(card);
  // Taps wait for the end of the show: a card turned down now would come up again with the rest.
  for (auto& card : _memoryCards)
    if (auto* c = card.get())
      c->FlipCard([ref = engine::Ref<MemoryCard>(c)] {
        if (ref) ref->SetTappable(false);
      });
  co_await engine::WaitForSeconds(PreviewSeconds);
  for (auto& card : _memoryCards)
    if (auto* c = card.get()) c->IncorrectSelection();
  // Over once the shake and the turn back have played.
  co_await engine::WaitForSeconds(MemoryCard::ShakeSeconds + MemoryCard::FirstHalfSeconds + MemoryCard::SecondHalfSeconds);
  _previewing = false;
}

}  // namespace game::Scripts::MiniGames::MemoryCardGame
