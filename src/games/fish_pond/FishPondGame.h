#pragma once
// "Fish Pond": fish swim in the pond below the jetty; a tap on one casts the rod's line out to it
// and reels it in, and the landed fish hops into the basket on the bank and fills a star. A tap
// on open water splashes, a miss. When every fish of the round is in the basket the round ends.
#include <optional>
#include <vector>

#include "minigame/MiniGame.h"
#include "templates/fishing/FishingGameManager.h"
#include "templates/helpers/Rewards.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"

namespace game::FishPond {

// A fish swimming back and forth in its lane until it is picked, then wriggling on the hook.
class PondFish : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> picture;
  float speed = 1.2f;
  float minX = -1.0f, maxX = 8.0f;
  float direction = 1.0f;
  bool hooked = false;

  void Start() override;
  void Update() override;

 private:
  float _baseY = 0, _phase = 0, _time = 0;
};

class FishPondRound : public engine::Behaviour {
 public:
  engine::Ref<MavoBase::GameTemplates::FishingGame::FishingGameManager> rod;
  std::vector<engine::Ref<PondFish>> fish;
  engine::Ref<engine::Transform> basket;
  engine::Ref<MavoBase::GameTemplates::UtilityScripts::StarRow> starRow;
  engine::Ref<engine::ParticleSystem> burst;
  engine::Ref<engine::SpriteRenderer> ripple;
  static constexpr float EndDelaySeconds = 1.5f;
  static constexpr float HopSeconds = 0.5f;

  void Awake() override;
  // A fish was tapped: the rod goes for it, unless it is busy with another.
  void OnFishTapped(PondFish* picked);
  // Open water was tapped at `at` (world): a splash, a miss.
  void OnWaterTapped(engine::Vector3 at);
  // The rod landed a fish: it hops into the basket and a star fills.
  void OnLanded(engine::Transform* landed);
  // A fish to tap, for the idle hand: none while the rod is busy or the round is over.
  std::optional<engine::Vector3> FishToPick() const;
  int Landed() const { return _landed; }
  int Misses() const { return _misses; }
  bool Finished() const { return _finished; }

 private:
  engine::Ref<MavoBase::Core::Scripts::MiniGame> _miniGame;
  int _landed = 0;
  int _misses = 0;
  bool _finished = false;
};

}  // namespace game::FishPond
