#pragma once
// "Burger Stack": pieces fall from the sky and the child slides the bun (or the bread) under
// them with a finger; each catch lands on the stack and grows the bar, a piece that falls past
// is a miss. A full bar closes the burger with its top bun (the sandwich with its bread) and the
// round ends.
#include <optional>

#include "minigame/MiniGame.h"
#include "minigame/touch/IdleHint.h"
#include "templates/collect_food/BasketHandler.h"
#include "templates/collect_food/ProgressBarHandler.h"
#include "templates/collect_food/ToppingsSpawner.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"

namespace game::BurgerStack {

class BurgerStackRound : public engine::Behaviour {
 public:
  engine::Ref<Scripts::MiniGames::CollectFood::ToppingsSpawner> spawner;
  engine::Ref<Scripts::MiniGames::CollectFood::BasketHandler> basket;
  engine::Ref<Scripts::MiniGames::CollectFood::ProgressBarHandler> bar;
  // What the finger slides: the bun or the bread with the stack on it.
  engine::Ref<engine::Transform> plate;
  engine::Ref<engine::ParticleSystem> burst;
  engine::Ref<engine::SpriteRenderer> ripple;
  // A piece below this height has fallen past.
  float groundY = -5.6f;
  static constexpr float EndDelaySeconds = 1.5f;

  void Awake() override;
  void Start() override;
  void Update() override;
  // A piece reached the catch area.
  void OnPieceArrived(engine::Collider2D* piece);
  // The basket took a piece in.
  void OnCaught();
  // A piece missed (under the basket or past it).
  void OnMissedPiece();
  // The bar is full.
  void OnCollected();
  // The last piece is on; the round ends.
  void OnDone();
  // A tap on the sky.
  void OnMiss(engine::Vector3 at);
  // The slide the idle hand shows: the plate to under the lowest falling piece.
  std::optional<Common::Scripts::IdleHint::Gesture> PlateToPiece() const;
  int Caught() const { return _caught; }
  int Missed() const { return _missed; }
  bool Finished() const { return _finished; }

 private:
  engine::Ref<MavoBase::Core::Scripts::MiniGame> _miniGame;
  int _caught = 0;
  int _missed = 0;
  bool _collected = false;
  bool _finished = false;
};

}  // namespace game::BurgerStack
