/*
 * Listens to a connect-the-dots handler and its pen to play sounds, end the round and feed the
 * idle hint. Start gives up without a handler and pen, and needs the dots to have their tappables
 * already.
 */
#include "games/food_dots/FoodDotsRound.h"

#include "minigame/touch/Tappable.h"
#include "templates/connect_the_dots/CTDPen.h"
#include "templates/helpers/FeedbackSounds.h"

namespace game::FoodDots {

using MavoBase::GameUtils::Scripts::Tappable;
namespace Sounds = MavoBase::GameTemplates::UtilityScripts::FeedbackSounds;
using Gesture = Common::Scripts::IdleHint::Gesture;

void FoodDotsRound::Start() {
  auto* h = handler.get();
  if (!h || !h->_pen) return;
  auto* pen = h->_pen.get();
  h->onDotConnected.AddListener(this, [] { Sounds::Pick(); });
  h->onAllDotsConnected.AddListener(this, [this] {
    Sounds::Right();
    // The delay leaves the finished picture on show for 2.5 seconds.
    if (auto* miniGame = GetComponent<MavoBase::Core::Scripts::MiniGame>()) miniGame->EndGame(EndDelaySeconds);
  });
  pen->onIncorrectHandledEvent.AddListener(this, [] { Sounds::Wrong(); });
  for (auto& dot : h->_dotsPositionTransforms) {
    auto* tappable = dot ? dot->GetComponent<Tappable>() : nullptr;
    if (!tappable) continue;
    engine::Ref<Tappable> ref = tappable;
    tappable->onTap.AddListener(this, [this, ref] {
      auto* hh = handler.get();
      if (!hh || hh->Finished() || !ref || !ref->isTappable || !hh->_pen) return;
      // A tap on the dot the pen is waiting for stays silent here, since joining it has its own
      // sound.
      if (hh->_pen->tagToCompare != ref->tagToCompare) Sounds::Wrong();
    });
  }
  if (auto* idle = hint.get()) {
    idle->gesture = [this]() -> std::optional<Gesture> {
      auto* hh = handler.get();
      // No hint while the pen cannot be dragged or once the dots are done, so the index below is
      // read only during play.
      if (!hh || hh->Finished() || !hh->_pen || !hh->_pen->isDraggable) return std::nullopt;
      return Gesture{hh->_pen->transform()->position(),
                     hh->_dotsPositionTransforms[static_cast<size_t>(hh->_currentDotIndex)]->position()};
    };
  }
}

}  // namespace game::FoodDots
