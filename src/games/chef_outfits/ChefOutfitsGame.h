#pragma once
// The round of "Chef Outfits": each tap on a part's button changes the cook's outfit there with
// a sparkle, and the eyes look at it. The check button is dim until the cook has changed three
// times (a tap then shakes it, with the wrong sound); lit, it ends the round: the buttons leave
// and the cook jumps for joy.
#include <optional>
#include <string>
#include <vector>

#include "minigame/MiniGame.h"
#include "templates/character_creator/CharacterEyeFollow.h"
#include "templates/helpers/BadgeButton.h"
#include "templates/tap_dress_up/TapAndDressUpGameHandler.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"

namespace game::ChefOutfits {

class ChefOutfitsRound : public engine::Behaviour {
 public:
  engine::Ref<MavoBase::GameTemplates::TapDressUpGame::Scripts::TapAndDressUpGameHandler> handler;
  engine::Ref<MavoBase::GameTemplates::Generic_Creator::Scripts::CharacterEyeFollow> eyes;
  engine::Ref<engine::Transform> chef;
  // Where each part sits on the cook (same order as the handler's parts), for the eyes and the sparkle.
  std::vector<engine::Ref<engine::Transform>> partPlaces;
  engine::Ref<MavoBase::GameTemplates::UtilityScripts::ReadyButton> doneButton;
  engine::Ref<engine::ParticleSystem> sparkle;
  static constexpr int ChangesBeforeDone = 3;
  static constexpr float EndDelaySeconds = 2.5f;

  void Awake() override;
  // The part's button was tapped: the handler dresses it, the round answers the change.
  void OnPartTapped(const std::string& id);
  // The lit check was pressed.
  void OnDone();
  void OnChefTapped();
  // Where the idle hand taps: the lit check, else the button of the part changed least.
  std::optional<engine::Vector3> NextTap() const;
  int Changes() const { return _changes; }
  bool DoneReady() const { return doneButton && doneButton->Armed(); }
  bool Finished() const { return _finished; }

 private:
  int PartIndex(const std::string& id) const;
  engine::Ref<MavoBase::Core::Scripts::MiniGame> _miniGame;
  std::vector<int> _tapsPerPart;
  int _changes = 0;
  bool _finished = false;
};

}  // namespace game::ChefOutfits
