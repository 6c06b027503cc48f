#include "minigame/touch/Tappable.h"

namespace game::MavoBase::GameUtils::Scripts {

void Tappable::OnPointerClick(engine::PointerEventData*) { onTap.Invoke(); }

void Tappable::OnPointerDown(engine::PointerEventData&) { _pointerDownTime = static_cast<float>(engine::Time::time()); }

void Tappable::OnPointerUp(engine::PointerEventData& e) {
  // A contact lost to a focus change was never lifted: no tap.
  if (!isTappable || e.canceled) return;
  if (static_cast<float>(engine::Time::time()) - _pointerDownTime < MaxTapSeconds) onTap.Invoke();
}

}  // namespace game::MavoBase::GameUtils::Scripts
