#pragma once
// "Bunny Picnic": food lies about the meadow among hot chillies; the child draws a path from the
// animal with a finger and it walks along it, picking up the food it passes (a star each) and
// flinching with a red flash at a chilli it touches. When every food is picked the round ends.
#include <optional>
#include <vector>

#include "minigame/MiniGame.h"
#include "minigame/touch/IdleHint.h"
#include "templates/evade_and_collect/EvadeAndCollectDrawSwipeHandler.h"
#include "templates/evade_and_collect/EvadeAndCollectPathTracingGameHandler.h"
#include "templates/evade_and_collect/EvadeAndCollectTracingCharacterController.h"
#include "templates/helpers/Rewards.h"

namespace game::BunnyPicnic {

class BunnyPicnicRound : public engine::Behaviour {
 public:
  static constexpr float EndDelaySeconds = 1.8f;
  // The animal touches what lies this near its centre.
  static constexpr float TouchRadius = 0.9f;
  static constexpr const char* PickupTag = "Pickup";
  // The food the animal is nearest to while it waits (what the idle hand points at).
  static constexpr const char* NextName = "NextPickup";

  engine::Ref<MavoBase::GameTemplates::EvadeAndCollectPathTracingGame::Scripts::EvadeAndCollectPathTracingGameHandler> handler;
  engine::Ref<MavoBase::GameTemplates::EvadeAndCollectPathTracingGame::Scripts::EvadeAndCollectDrawSwipeHandler> swipe;
  engine::Ref<MavoBase::GameTemplates::EvadeAndCollectPathTracingGame::Scripts::EvadeAndCollectTracingCharacterController> animal;
  engine::Ref<MavoBase::GameTemplates::UtilityScripts::StarRow> starRow;

  void Awake() override;
  void Update() override;
  std::optional<Common::Scripts::IdleHint::Gesture> HintGesture() const;
  int Picked() const { return _picked; }
  int ChilliHits() const { return _hits; }
  bool Finished() const { return _finished; }
  // Food still lying about.
  std::vector<engine::Transform*> Pickups() const;

 private:
  void Touch();
  void Pick(engine::Transform* food);
  void NameNext();
  engine::Ref<MavoBase::Core::Scripts::MiniGame> _miniGame;
  // Chillies the animal is touching now: a hit counts when it comes, not every frame it lasts.
  std::vector<engine::Ref<engine::Transform>> _touching;
  int _picked = 0;
  int _hits = 0;
  bool _finished = false;
};

}  // namespace game::BunnyPicnic
