#pragma once
// The loop of "Snack Counter" around the order template: a customer walks in and thinks of an
// order; every snack put on the tray counts; a full order is taken and the customer walks off
// (seen from the back); the tray is cleared, the shelves refilled and the next one comes, until
// `customers` orders are served.
#include <optional>

#include "minigame/MiniGame.h"
#include "minigame/touch/IdleHint.h"
#include "minigame/touch/basic/Container.h"
#include "templates/order_completion/CharacterManager.h"
#include "templates/order_completion/ObjectPoolHandler.h"
#include "templates/order_completion/OrderManager.h"
#include "engine/render/particle_system.h"

namespace game::SnackCounter {

class SnackCounterRound : public engine::Behaviour {
 public:
  engine::Ref<MavoBase::GameTemplates::OrderCompletion::Scripts::CharacterManager> characters;
  engine::Ref<MavoBase::GameTemplates::OrderCompletion::Scripts::ObjectPoolHandler> pool;
  engine::Ref<MavoBase::GameTemplates::OrderCompletion::Scripts::OrderManager> orders;
  engine::Ref<MavoBase::GameUtils::Scripts::Basic::Container> tray;
  // The thought bubble the order's icons sit in.
  engine::Ref<engine::GameObject> bubble;
  engine::Ref<engine::ParticleSystem> burst;
  // Where a customer stands at the counter, and where it comes from and goes to.
  engine::Vector3 counterSpot{0, 0, 0};
  engine::Vector3 doorSpot{0, 0, 0};
  int customers = 2;
  static constexpr float WalkSeconds = 0.9f;
  static constexpr float EndDelaySeconds = 1.0f;

  void Awake() override;
  void Begin();
  // Scene wiring of the template's events.
  void OnCustomerCame();
  void OnOrderCreated();
  void OnOrderComplete();
  void OnCustomerLeft();
  // An ordered snack still on a shelf and the tray, for the idle hand.
  std::optional<Common::Scripts::IdleHint::Gesture> NextDrag() const;
  int Served() const { return _served; }
  bool Finished() const { return _finished; }
  bool Ordering() const { return _ordering; }

 private:
  engine::Ref<MavoBase::Core::Scripts::MiniGame> _miniGame;
  int _served = 0;
  bool _ordering = false;
  bool _finished = false;
};

}  // namespace game::SnackCounter
