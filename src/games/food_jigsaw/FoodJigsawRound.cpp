/*
 * Adds sounds and an idle hint to two kinds of jigsaw by listening to their managers' events. Each
 * Start needs its manager already set and does nothing without one. The hint's gesture calls back
 * into HintGesture, which works out the next move from the pieces' current state instead of
 * remembering progress. PartsRound also ends the mini-game when its manager reports game over.
 */
#include "games/food_jigsaw/FoodJigsawRound.h"

#include "minigame/MiniGame.h"
#include "minigame/touch/Draggable.h"
#include "minigame/touch/basic/Container.h"
#include "templates/helpers/FeedbackSounds.h"

namespace game::FoodJigsaw {

using MavoBase::GameUtils::Scripts::Draggable;
using MavoBase::GameUtils::Scripts::Basic::Container;
namespace Sounds = MavoBase::GameTemplates::UtilityScripts::FeedbackSounds;
using Gesture = Common::Scripts::IdleHint::Gesture;

void PartsRound::Start() {
  auto* m = manager.get();
  if (!m) return;
  m->OnPointerDown.AddListener(this, [] { Sounds::Pick(); });
  m->OnCorrectPlacement.AddListener(this, [] { Sounds::Right(); });
  m->OnIncorrectPlacement.AddListener(this, [] { Sounds::Wrong(); });
  // The MiniGame is looked up on this same object when the jigsaw is over; with none there, the
  // call is skipped.
  m->OnGameOver.AddListener(this, [this] {
    if (auto* miniGame = GetComponent<MavoBase::Core::Scripts::MiniGame>()) miniGame->EndGame(EndDelaySeconds);
  });
  if (auto* h = hint.get()) h->gesture = [this] { return HintGesture(); };
}

// The first piece still loose, to its slot (placed pieces move into theirs, so slots are found
// by tag, not by their place among the split area's children).
std::optional<Gesture> PartsRound::HintGesture() const {
  auto* m = manager.get();
  if (!m || m->Complete() || !m->_splitArea) return std::nullopt;
  engine::Transform* area = m->_splitArea.get();
  for (auto& piece : m->_parts) {
    auto* d = piece ? piece->GetComponent<Draggable>() : nullptr;
    if (!d || d->transform()->parent() != area) continue;
    // Coming in, or going back after a wrong drop: wait.
    if (!d->isDraggable) return std::nullopt;
    for (int c = 0; c < area->childCount(); ++c)
      if (auto* slot = area->GetChild(c)->GetComponent<Container>(); slot && slot->tagToCompare == d->tagToCompare)
        return Gesture{d->transform()->position(), slot->transform()->position()};
  }
  return std::nullopt;
}

void RandomRound::Start() {
  auto* m = manager.get();
  if (!m) return;
  // Listeners go on the slots and pieces the manager lists at this moment, so both lists must be
  // filled before Start; a piece added later would make no sound.
  for (auto& slot : m->Slots())
    if (slot) slot->onHandleInteraction.AddListener(this, [](engine::Transform*) { Sounds::Right(); });
  for (auto& piece : m->Pieces()) {
    if (!piece) continue;
    piece->onPointerDownEvent.AddListener(this, [] { Sounds::Pick(); });
    piece->onIncorrectHandledEvent.AddListener(this, [] { Sounds::Wrong(); });
  }
  if (auto* h = hint.get()) h->gesture = [this] { return HintGesture(); };
}

std::optional<Gesture> RandomRound::HintGesture() const {
  auto* m = manager.get();
  if (!m || m->Complete()) return std::nullopt;
  const auto& pieces = m->Pieces();
  const auto& slots = m->Slots();
  for (size_t i = 0; i < pieces.size() && i < slots.size(); ++i) {
    Draggable* d = pieces[i].get();
    // A piece that cannot be dragged now is passed over, so the hand may offer a later one.
    // PartsRound differs: it gives no hint until its first loose piece is ready.
    if (!d || !d->isDraggable || d->transform()->IsChildOf(slots[i]->transform())) continue;
    return Gesture{d->transform()->position(), slots[i]->transform()->position()};
  }
  return std::nullopt;
}

}  // namespace game::FoodJigsaw
