#pragma once
// The round of "Dress the Chef": each garment put on fills a star, the chef bounces and looks at
// it; dressed from hat to clogs, the chef jumps for joy and the round ends.
#include <optional>

#include "minigame/MiniGame.h"
#include "templates/character_creator/CharacterEyeFollow.h"
#include "templates/dress_up/DressUpGameManager.h"
#include "templates/helpers/Rewards.h"
#include "engine/render/particle_system.h"

namespace game::ChefDressUp {

class ChefDressUpRound : public engine::Behaviour {
 public:
  engine::Ref<MavoBase::GameTemplates::DressUp::DressUpGameManager> manager;
  engine::Ref<MavoBase::GameTemplates::Generic_Creator::Scripts::CharacterEyeFollow> eyes;
  engine::Ref<engine::Transform> chef;
  engine::Ref<MavoBase::GameTemplates::UtilityScripts::StarRow> starRow;
  engine::Ref<engine::ParticleSystem> cheer;
  static constexpr float EndDelaySeconds = 2.0f;

  void Awake() override;
  // A garment is on: a star, a bounce, and the eyes turn to where it went.
  void OnPlaced(engine::Transform* place);
  void OnDressed();
  // The drag the idle hand shows: the icon on its stand onto its place on the chef.
  std::optional<std::pair<engine::Vector3, engine::Vector3>> NextDrag() const;
  bool Finished() const { return _finished; }

 private:
  engine::Ref<MavoBase::Core::Scripts::MiniGame> _miniGame;
  bool _finished = false;
};

}  // namespace game::ChefDressUp
