#pragma once
// "Fruit Dash": a strawberry races a lemon and a blueberry down the track. A touch anywhere makes
// the strawberry jump the pancake stacks in its lane; one it runs into stops it for a moment (the
// wrong sound). The others jump only as often as it has. At the first stack the race waits with
// the hand until the child touches the screen. Past the finish the round is won.
#include "minigame/MiniGame.h"
#include "templates/character_racing/CharacterRacing.h"
#include "templates/helpers/RoadPieces.h"
#include "engine/render/particle_system.h"

namespace game::FruitDash {

class FruitDashRace : public engine::Behaviour {
 public:
  engine::Ref<MavoBase::GameTemplates::CharacterRacing::Scripts::CharacterRacingManager> manager;
  engine::Ref<engine::ParticleSystem> burst;
  static constexpr float StartDelaySeconds = 1.0f;
  static constexpr float EndDelaySeconds = 1.5f;
  static constexpr float CameraAhead = 5.0f;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void OnJumped();
  void OnHit();
  void OnFinished();
  int Jumps() const { return _jumps; }
  int Hits() const { return _hits; }
  bool Finished() const { return _finished; }

 private:
  MavoBase::GameTemplates::CharacterRacing::Scripts::CharacterRacing::CharacterController* Player() const;
  engine::Ref<MavoBase::Core::Scripts::MiniGame> _miniGame;
  engine::Ref<MavoBase::GameTemplates::UtilityScripts::FollowX> _cameraRide;
  int _jumps = 0;
  int _hits = 0;
  bool _finished = false;
};

}  // namespace game::FruitDash
