#pragma once
// A key of the card terminal: a quick press (under 0.2 s) reports the key to the scene's card
// payment, then raises onTap and the right or wrong sound event. Unlike a plain tap the
// tappable flag is not consulted: the keypad is opened and shut through its colliders.
#include "minigame/touch/Tappable.h"

namespace game::MavoBase::GameTemplates::PaymentGame::Scripts {

class PaymentButtonClickHandler : public MavoBase::GameUtils::Scripts::Tappable {
 public:
  engine::Event<> playCorrectSoundEvent;
  engine::Event<> playWrongSoundEvent;

  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;
  // The press itself, for code and tests: what a quick release does.
  void Press();

 private:
  float _downTime = 0.0f;
};

}  // namespace game::MavoBase::GameTemplates::PaymentGame::Scripts
