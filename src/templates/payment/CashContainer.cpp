/*
 * Takes a dropped item whose tag matches, lets the next inner object grow into view and passes the
 * item's transform to the listeners. _innerIndexCount is both the number of drops taken and the
 * index of the next inner object.
 */
#include "templates/payment/CashContainer.h"

#include <string>

#include "minigame/touch/Draggable.h"
#include "engine/core/log.h"
#include "engine/tween/tween.h"

namespace game::MavoBase::GameTemplates::PaymentGame::Scripts {

using namespace engine;

bool CashContainer::OnHandlingObject(MavoBase::GameUtils::Scripts::Draggable* draggable) {
  if (!draggable || draggable->tagToCompare != tagToCompare) return false;
  log::Info("Entity " + draggable->gameObject()->name() + " interacted with " + gameObject()->name());
  if (_innerIndexCount < static_cast<int>(innerObjectList.size())) {
    if (GameObject* inner = innerObjectList[static_cast<size_t>(_innerIndexCount)].get()) {
      inner->SetActive(true);
      Transform* t = inner->transform();
      // Read before the zeroing below, as the size to grow back to.
      const Vector3 scale = t->localScale();
      tween::Kill(t, true);
      t->set_localScale(Vec3::zero());
      tween::Scale(t, scale, ScaleInSeconds);
    }
  } else {
    // Still taken and counted: only the picture inside is missing.
    log::Warning("CashContainer: " + gameObject()->name() + " has no inner item left for drop " +
                 std::to_string(_innerIndexCount + 1));
  }
  // Moves on even when no picture was shown: with 2 inner objects the third drop is warned about,
  // counted and accepted.
  ++_innerIndexCount;
  onHandleInteraction.Invoke(draggable->thisTransform);
  return true;
}

}  // namespace game::MavoBase::GameTemplates::PaymentGame::Scripts
