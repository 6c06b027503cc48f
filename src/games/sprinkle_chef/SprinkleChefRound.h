#pragma once
// "Sprinkle Chef": the chef at the bottom tosses sprinkles upwards while a finger holds and
// slides him; a treat the sprinkles reach is decorated with a sparkle and fills a star. A tap on
// the sky instead of the chef is a miss, and he hops to show where to press. When the stars are
// full the round ends.
#include <optional>

#include "minigame/MiniGame.h"
#include "minigame/touch/IdleHint.h"
#include "templates/helpers/Rewards.h"
#include "templates/vertical_shooter/Vertical2dShooter_Manager.h"
#include "templates/vertical_shooter/Vertical2dShooter_Player.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"

namespace game::SprinkleChef {

class SprinkleChefRound : public engine::Behaviour {
 public:
  engine::Ref<MavoBase::GameTemplates::Vertical2dShooter::Scripts::Vertical2dShooter_Manager> manager;
  engine::Ref<MavoBase::GameTemplates::Vertical2dShooter::Scripts::Vertical2dShooter_Player> chef;
  engine::Ref<MavoBase::GameTemplates::UtilityScripts::StarRow> starRow;
  engine::Ref<engine::ParticleSystem> burst;
  engine::Ref<engine::SpriteRenderer> ripple;
  static constexpr float EndDelaySeconds = 1.5f;
  static constexpr float SparkleSeconds = 0.5f;

  void Awake() override;
  // Sprinkles reached a treat (its picture given): it shines and a star fills.
  void OnTreatHit(engine::Transform* treat, engine::SpriteRenderer* picture);
  // A tap on the sky.
  void OnMiss(engine::Vector3 at);
  // The drag the idle hand shows: from the chef to under the lowest treat in view.
  std::optional<Common::Scripts::IdleHint::Gesture> ChefToTreat() const;
  int Hits() const { return _hits; }
  int Misses() const { return _misses; }
  bool Finished() const { return _finished; }

 private:
  engine::Ref<MavoBase::Core::Scripts::MiniGame> _miniGame;
  int _hits = 0;
  int _misses = 0;
  bool _finished = false;
};

}  // namespace game::SprinkleChef
