/*
 * Keeps the score of a round in which treats are rubbed free and tapped. The manager's second
 * counter drives it: each increase fills a star, and reaching the target ends a tray, which either
 * loads the next one after a pause or finishes the round. Reveals and taps on covered treats come
 * in from the treats themselves, and HintGesture reads the manager's live treats to suggest the
 * next move.
 */
#include "games/hidden_treats/HiddenTreatsRound.h"

#include "templates/helpers/FeedbackSounds.h"
#include "engine/core/log.h"
#include "engine/physics2d/collider2d.h"
#include "engine/tween/tween.h"

namespace game::HiddenTreats {

using namespace engine;
using Scripts::MiniGames::ScratchGameManager::ScratchGameItem;
namespace Sounds = MavoBase::GameTemplates::UtilityScripts::FeedbackSounds;

// The listeners go on before the first tray is loaded, so no count is missed. Without a manager
// nothing is loaded.
void HiddenTreatsRound::Start() {
  _miniGame = GetComponent<MavoBase::Core::Scripts::MiniGame>();
  auto* m = manager.get();
  if (!m) return;
  // The second counter on the manager's object counts the taps.
  const auto counters = m->GetComponents<MavoBase::GameUtils::Scripts::Counter>();
  if (auto* tapped = counters.size() > 1 ? counters[1] : nullptr) {
    tapped->onValueIncreased.AddListener(this, [this](int) { OnCollected(); });
    tapped->onTargetReached.AddListener(this, [this](int) { OnTrayCollected(); });
  }
  m->LoadFruitsScratchingTemplate();
}

// Swaps the colliders: the treat's own goes on and its place's goes off, so the next tap reaches
// the treat and is not counted as a miss.
void HiddenTreatsRound::OnRevealed(ScratchGameItem* item) {
  if (!item) return;
  Sounds::Right();
  if (auto* c = item->GetComponent<Collider2D>()) c->set_enabled(true);
  if (Transform* slot = item->transform()->parent())
    if (auto* c = slot->GetComponent<Collider2D>()) c->set_enabled(false);
  tween::PunchScale(item->transform(), {0.25f, 0.25f, 0}, 0.45f, 6, 0.6f);
}

void HiddenTreatsRound::OnCoveredTap() {
  if (_finished) return;
  ++_misses;
  Sounds::Wrong();
}

void HiddenTreatsRound::OnCollected() {
  Sounds::Pick();
  if (starRow) starRow->Fill();
}

// With two trays the first call makes _tray 1 and schedules the next load; the second makes it 2
// and finishes.
void HiddenTreatsRound::OnTrayCollected() {
  if (_finished) return;
  ++_tray;
  if (_tray < trays) {
    // The round may be destroyed during the 0.8 second wait, so the callback tests this reference
    // before using it.
    Ref<HiddenTreatsRound> self = this;
    tween::DelayedCall(NextTrayDelay, [self] {
      if (!self || !self->manager) return;
      self->manager->ReinitializeEnviroment();
      self->manager->LoadFruitsScratchingTemplate();
      self->manager->ChangeBG();
    });
    return;
  }
  _finished = true;
  if (auto* miniGame = _miniGame.get())
    miniGame->EndGame(EndDelaySeconds);
  else
    log::Info("HiddenTreats: every tray collected, without a mini-game to end");
}

// Equal start and end points mean a tap. For a covered treat at (4, -0.7) the result is a rub from
// (3.1, -1.1) to (4.9, -0.3). Nothing is suggested while the opening hand is still showing.
std::optional<Common::Scripts::IdleHint::Gesture> HiddenTreatsRound::HintGesture() const {
  auto* m = manager.get();
  if (_finished || !m || (m->_handRevealAnimation && m->_handRevealAnimation->activeSelf())) return std::nullopt;
  // An uncovered treat waits for its tap first.
  for (const Ref<ScratchGameItem>& item : m->_activeInstances)
    if (item && item->revealed() && !item->tapped()) {
      const Vector3 at = item->transform()->position();
      return Common::Scripts::IdleHint::Gesture{at, at};
    }
  for (const Ref<ScratchGameItem>& item : m->_activeInstances)
    if (item && !item->revealed()) {
      const Vector3 at = item->transform()->position();
      return Common::Scripts::IdleHint::Gesture{at - Vector3{0.9f, 0.4f, 0}, at + Vector3{0.9f, 0.4f, 0}};
    }
  return std::nullopt;
}

void CoveredTreat::OnPointerClick(PointerEventData& e) {
  const EventSystem* events = EventSystem::current();
  // A press that moved farther than the drag threshold, or 10 without an event system, was a rub
  // and is no miss.
  if (!round || e.dragging || glm::length(e.position - e.pressPosition) > (events ? events->dragThreshold : 10.0f)) return;
  if (item && item->revealed()) return;
  round->OnCoveredTap();
}

}  // namespace game::HiddenTreats
