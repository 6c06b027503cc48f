/*
 * Gives a slide puzzle round its sounds and its idle hint. Start hooks listeners onto the
 * manager's strips and its settled event, then hands HintGesture to the hint, which reads the
 * manager's current order when called. Without a manager, Start hooks up nothing.
 */
#include "games/food_slide/FoodSlideRound.h"

#include "minigame/touch/Draggable.h"
#include "templates/helpers/FeedbackSounds.h"

namespace game::FoodSlide {

using MavoBase::GameUtils::Scripts::Draggable;
namespace Sounds = MavoBase::GameTemplates::UtilityScripts::FeedbackSounds;
using Gesture = Common::Scripts::IdleHint::Gesture;

void FoodSlideRound::Start() {
  auto* m = manager.get();
  if (!m) return;
  for (auto& strip : m->_draggables) {
    auto* d = strip ? strip->GetComponent<Draggable>() : nullptr;
    if (!d) continue;
    d->onPointerDownEvent.AddListener(this, [] { Sounds::Pick(); });
    d->onIncorrectHandledEvent.AddListener(this, [] { Sounds::Wrong(); });
  }
  // A strip that lands on its own place is right; one that still stands wrong is not.
  m->onStripSettled.AddListener(this, [this] {
    auto* mm = manager.get();
    if (!mm) return;
    if (mm->_endContainerIndex == mm->_draggableIndex)
      Sounds::Right();
    else
      Sounds::Wrong();
  });
  if (auto* h = hint.get()) h->gesture = [this] { return HintGesture(); };
}

std::optional<Gesture> FoodSlideRound::HintGesture() const {
  auto* m = manager.get();
  if (!m || m->Moving() || m->Solved()) return std::nullopt;
  const auto order = m->CurrentOrder();
  // Entry p of the order is the strip standing on place p. With 1, 0, 2 the first mismatch is p =
  // 0, so the hand goes from strip 0, now on place 1, to place 0. If that strip cannot be dragged,
  // there is no hint at all.
  for (int p = 0; p < m->StripCount; ++p) {
    if (order[static_cast<size_t>(p)] == p) continue;
    const auto& strip = m->_draggables[static_cast<size_t>(p)];
    auto* d = strip ? strip->GetComponent<Draggable>() : nullptr;
    if (!d || !d->isDraggable) return std::nullopt;
    return Gesture{strip->transform()->position(), m->_positions[static_cast<size_t>(p)]};
  }
  return std::nullopt;
}

}  // namespace game::FoodSlide
