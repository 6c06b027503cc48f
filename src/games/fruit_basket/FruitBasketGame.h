#pragma once
// "Fruit Basket": fruit falls from the trees and the child slides the basket under it with a
// finger; every catch fills a star, a fruit that reaches the grass is a miss. When the stars are
// full the round ends.
#include <optional>

#include "minigame/MiniGame.h"
#include "templates/basket_catch/Basket.h"
#include "templates/basket_catch/SimpleObjectSpawner.h"
#include "templates/helpers/Rewards.h"
#include "engine/render/particle_system.h"

namespace game::FruitBasket {

class FruitBasketRound : public engine::Behaviour {
 public:
  engine::Ref<MavoBase::GameTemplates::BasketCatchFallingObjects::Scripts::Basket> basket;
  engine::Ref<MavoBase::GameTemplates::BasketCatchFallingObjects::Scripts::SimpleObjectSpawner> spawner;
  engine::Ref<MavoBase::GameTemplates::UtilityScripts::StarRow> starRow;
  engine::Ref<engine::ParticleSystem> burst;
  // Fruit below this height has reached the grass.
  float groundY = -4.2f;
  // How far the basket may go either side.
  float halfWidth = 7.0f;
  static constexpr float EndDelaySeconds = 1.5f;

  void Awake() override;
  void Update() override;
  // A fruit reached the basket's inside: taken in, a star fills.
  void OnCatch(engine::Collider2D* fruit);
  // Where the basket should go for the lowest fruit still falling, for the idle hand.
  std::optional<engine::Vector3> FruitToCatch() const;
  int Caught() const { return _caught; }
  int Missed() const { return _missed; }
  bool Finished() const { return _finished; }

 private:
  void FollowFinger();
  void DropMissed();
  engine::Ref<MavoBase::Core::Scripts::MiniGame> _miniGame;
  int _caught = 0;
  int _missed = 0;
  bool _finished = false;
};

}  // namespace game::FruitBasket
