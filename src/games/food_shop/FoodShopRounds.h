#pragma once
// The two rounds of "Food Shop". Each starts its payment when the sequence starts the round,
// answers every move with motion and a sound, shows the idle hand the move it waits for, and
// ends the round once the payment is over.
#include <optional>
#include <vector>

#include "minigame/MiniGame.h"
#include "minigame/MiniGameAudioHandler.h"
#include "minigame/touch/Draggable.h"
#include "minigame/touch/IdleHint.h"
#include "templates/payment/CardPaymentHandler.h"
#include "templates/payment/CashContainer.h"
#include "templates/payment/CashPaymentHandler.h"
#include "engine/render/particle_system.h"

namespace game::FoodShop {

class CardRound : public engine::Behaviour {
 public:
  engine::Ref<MavoBase::GameTemplates::PaymentGame::Scripts::CardPaymentHandler> card;
  // The bank card on the counter, and where it goes into the terminal.
  engine::Ref<engine::Transform> bankCard;
  engine::Vector3 cardSlot{0, 0, 0};
  // The drawing order that puts the card behind the terminal's face as it goes in.
  int cardBehindOrder = 0;
  engine::Ref<engine::ParticleSystem> burst;
  static constexpr float CardSeconds = 0.8f;
  static constexpr float EndDelaySeconds = 1.0f;

  void Awake() override;
  // The sequence started the round: the card goes in, the pattern comes up.
  void Begin();
  void OnKey(engine::GameObject* key, bool right);
  void OnPaid();
  // The key to press now, for the idle hand; none while the keypad is shut.
  std::optional<engine::Vector3> KeyToPress() const;
  bool Paid() const { return _paid; }

 private:
  engine::Ref<MavoBase::Core::Scripts::MiniGame> _miniGame;
  bool _begun = false;
  bool _paid = false;
};

class CashRound : public engine::Behaviour {
 public:
  engine::Ref<MavoBase::GameTemplates::PaymentGame::Scripts::CashPaymentHandler> cash;
  engine::Ref<MavoBase::GameTemplates::PaymentGame::Scripts::CashContainer> till;
  std::vector<engine::Ref<MavoBase::GameUtils::Scripts::Draggable>> money;
  engine::Ref<engine::ParticleSystem> burst;
  static constexpr float EndDelaySeconds = 1.2f;

  void Awake() override;
  void Begin();
  // An item went into the till: it slips in and the picture inside shows what it was.
  void OnTaken(engine::Transform* item);
  void OnPaid();
  // The next item to pay and the till, for the idle hand.
  std::optional<Common::Scripts::IdleHint::Gesture> NextDrag() const;
  int Taken() const { return _taken; }
  bool Paid() const { return _paid; }

 private:
  engine::Ref<MavoBase::Core::Scripts::MiniGame> _miniGame;
  int _taken = 0;
  bool _paid = false;
};

}  // namespace game::FoodShop
