/*
 * Turns a short press on a key into a check by the card payment: OnPointerDown notes the time,
 * OnPointerUp lets only a quick release that was not canceled through, and Press asks CheckPattern
 * and raises the events.
 */
#include "templates/payment/PaymentButtonClickHandler.h"

#include "templates/payment/CardPaymentHandler.h"
#include "engine/core/log.h"

namespace game::MavoBase::GameTemplates::PaymentGame::Scripts {

void PaymentButtonClickHandler::OnPointerDown(engine::PointerEventData& e) {
  Tappable::OnPointerDown(e);
  _downTime = static_cast<float>(engine::Time::time());
}

void PaymentButtonClickHandler::OnPointerUp(engine::PointerEventData& e) {
  if (e.canceled) return;
  if (static_cast<float>(engine::Time::time()) - _downTime >= MaxTapSeconds) return;
  Press();
}

void PaymentButtonClickHandler::Press() {
  CardPaymentHandler* handler = CardPaymentHandler::Instance();
  if (!handler) {
    engine::log::Warning("PaymentButtonClickHandler: no card payment in the scene for " + gameObject()->name());
    return;
  }
  // After the last slot a press is neither right nor wrong.
  if (!handler->Keying()) return;
  // The answer is taken before onTap is raised, so its listeners cannot change which sound
  // follows.
  const bool right = handler->CheckPattern(gameObject());
  onTap.Invoke();
  (right ? playCorrectSoundEvent : playWrongSoundEvent).Invoke();
}

}  // namespace game::MavoBase::GameTemplates::PaymentGame::Scripts
