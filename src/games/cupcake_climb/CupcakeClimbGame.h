#pragma once
// "Cupcake Climb": the cupcake climbs biscuits and wafers up the bakery wall to the big cherry. A
// tap on a platform in another column within reach makes it jump there; one straight above, or
// too high, is refused with the wrong sound and a shake of the head. At the top the round is won.
#include <optional>

#include "minigame/MiniGame.h"
#include "templates/jump_on_platforms/JumpOnPlatformManager.h"
#include "engine/render/particle_system.h"

namespace game::CupcakeClimb {

class CupcakeClimbRound : public engine::Behaviour {
 public:
  engine::Ref<MavoBase::GameTemplates::JumpOnPlatforms::Scripts::JumpOnPlatformManager> manager;
  engine::Ref<engine::ParticleSystem> burst;
  engine::Ref<engine::Transform> cherry;
  static constexpr float EndDelaySeconds = 2.0f;

  void Awake() override;
  void Start() override;
  void OnJumped();
  void OnLanded();
  void OnRefused();
  void OnTop();
  // Where to tap for the highest jump the cupcake can make now, for the idle hand.
  std::optional<engine::Vector3> PlatformToTap() const;
  int Jumps() const { return _jumps; }
  int Refusals() const { return _refusals; }
  bool Won() const { return _won; }

 private:
  MavoBase::GameTemplates::JumpOnPlatforms::Scripts::JumpCharacter* Climber() const;
  engine::Ref<MavoBase::Core::Scripts::MiniGame> _miniGame;
  int _jumps = 0;
  int _refusals = 0;
  bool _won = false;
};

}  // namespace game::CupcakeClimb
