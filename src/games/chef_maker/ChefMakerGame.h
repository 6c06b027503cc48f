#pragma once
// The round of "Make a Chef": a category tap picks, an option tap changes the cook with a
// sparkle and the eyes look at the change; after three changes the check lights up and ends the
// round with a jump for joy.
#include <optional>
#include <vector>

#include "minigame/MiniGame.h"
#include "templates/character_creator/CharacterEyeFollow.h"
#include "templates/character_creator/GenericCreator.h"
#include "templates/helpers/BadgeButton.h"
#include "engine/render/particle_system.h"

namespace game::ChefMaker {

class ChefMakerRound : public engine::Behaviour {
 public:
  engine::Ref<MavoBase::GameTemplates::Generic_Creator::Scripts::GenericCreator> creator;
  engine::Ref<MavoBase::GameTemplates::Generic_Creator::Scripts::ActiveEyeControl> eyes;
  engine::Ref<engine::Transform> chef;
  engine::Ref<MavoBase::GameTemplates::UtilityScripts::ReadyButton> doneButton;
  engine::Ref<engine::ParticleSystem> sparkle, cheer;
  static constexpr int ChangesBeforeDone = 3;
  static constexpr float EndDelaySeconds = 2.5f;

  void Awake() override;
  void OnStart();
  void OnCategory();
  // An option of a part was put on; `place` is where that part sits on the cook.
  void OnChanged(engine::Transform* place);
  void OnDone();
  // Where the idle hand taps: the lit check, else an option of the shown part not worn yet.
  std::optional<engine::Vector3> NextTap() const;
  int Changes() const { return _changes; }
  bool Finished() const { return _finished; }

 private:
  engine::Ref<MavoBase::Core::Scripts::MiniGame> _miniGame;
  int _changes = 0;
  bool _finished = false;
};

}  // namespace game::ChefMaker
