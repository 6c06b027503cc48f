/*
 * Connects the dealt cards and their manager to sounds, the opening preview, the idle hand and the
 * end of the round. Start does all the wiring and schedules the preview. Afterwards the hand asks
 * HintCard for a card, which is worked out afresh from the cards' state.
 */
#include "games/food_memory/FoodMemoryRound.h"

#include "common/extensions/BehaviourExtensions.h"
#include "templates/helpers/FeedbackSounds.h"
#include "templates/memory_match/MemoryCard.h"

namespace game::FoodMemory {

using MavoBase::GameTemplates::MemoryMatch::Scripts::MemoryCard;
namespace Sounds = MavoBase::GameTemplates::UtilityScripts::FeedbackSounds;
namespace Ext = Library::Extensions::BehaviourExtensions;

// After the manager's Start (it is added first): the cards are dealt.
void FoodMemoryRound::Start() {
  auto* m = manager.get();
  if (!m) return;
  for (auto& ref : m->Cards()) {
    MemoryCard* card = ref.get();
    if (!card) continue;
    card->OnTapEvent.AddListener(this, [card] {
      if (!card->HasLockedIn) Sounds::Pick();
    });
    // The preview can turn cards without the child making a mistake, so incorrect events stay
    // silent while it runs.
    card->OnIncorrectEvent.AddListener(this, [this] {
      if (!preview || !preview->Previewing()) Sounds::Wrong();
    });
  }
  m->OnPairComplete.AddListener(this, [] { Sounds::Right(); });
  m->OnGameComplete.AddListener(this, [this] {
    if (auto* miniGame = GetComponent<MavoBase::Core::Scripts::MiniGame>()) miniGame->EndGame(EndDelaySeconds);
  });
  if (auto* p = preview.get()) Ext::Invoke(this, [p] { p->FlipAllCards(); }, PreviewDelaySeconds);
  if (auto* h = hint.get()) {
    h->gesture = [this]() -> std::optional<Common::Scripts::IdleHint::Gesture> {
      MemoryCard* card = HintCard();
      if (!card) return std::nullopt;
      const engine::Vector3 p = card->transform()->position();
      // Both ends are the same point: the hand marks a place to tap, not a drag.
      return Common::Scripts::IdleHint::Gesture{p, p};
    };
  }
}

// Returns null when there is nothing to point at: no manager, the game completed or the preview
// still running.
MemoryCard* FoodMemoryRound::HintCard() const {
  auto* m = manager.get();
  if (!m || m->Completed() || (preview && preview->Previewing())) return nullptr;
  MemoryCard* held = m->_heldCard.get();
  MemoryCard* any = nullptr;
  for (auto& ref : m->Cards()) {
    MemoryCard* c = ref.get();
    if (!c) continue;
    // Nothing to show while a move plays out.
    if (c->IsTurning()) return nullptr;
    // Skipping face-up cards also keeps a held card that lies face up from being taken for its own
    // partner.
    if (c->HasLockedIn || c->IsFaceUp()) continue;
    if (held && c->TagToCompare == held->TagToCompare) return c;
    // The first face-down card is only remembered, as the partner may come later. With a pizza
    // held and the cards burger (down), pizza (up), pizza (down), the burger is noted but the
    // third card is returned.
    if (!any) any = c;
  }
  return any;
}

}  // namespace game::FoodMemory
