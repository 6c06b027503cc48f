#pragma once
// "Veggie Patch": vegetables peek out of holes in the lawn; a tap on one that is up picks it and
// fills a star, and when every one is picked the round ends. A tap on an empty hole is a miss.
#include <optional>
#include <vector>

#include "minigame/MiniGame.h"
#include "templates/helpers/Rewards.h"
#include "templates/whack_a_mole/WhackAMoleManager.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"

namespace game::VeggiePatch {

class VeggiePatchRound : public engine::Behaviour {
 public:
  engine::Ref<MavoBase::GameTemplates::WhackAMole::WhackAMoleManager> manager;
  // The picture of each character of the manager, same order; shown only above its hole.
  std::vector<engine::Ref<engine::SpriteRenderer>> pictures;
  // The front of each hole, which wobbles at a miss.
  std::vector<engine::Ref<engine::Transform>> mounds;
  engine::Ref<MavoBase::GameTemplates::UtilityScripts::StarRow> starRow;
  engine::Ref<engine::ParticleSystem> burst;
  static constexpr float EndDelaySeconds = 1.5f;
  static constexpr float PickSeconds = 0.6f;

  void Awake() override;
  void Update() override;
  // A character was hit: the star fills, the vegetable hops out and its hole is freed after.
  void OnPicked(MavoBase::GameTemplates::WhackAMole::Character* character);
  // A tap on a hole: the vegetable up in it is picked (small fingers miss the picture), an empty
  // hole is a miss.
  void OnHoleTapped(int index);
  // Where a vegetable can be picked now, for the idle hand.
  std::optional<engine::Vector3> PickablePoint() const;
  int Picked() const { return starRow ? starRow->filled() : _picked; }
  int Misses() const { return _misses; }
  bool Finished() const { return _finished; }

 private:
  MavoBase::GameTemplates::WhackAMole::Character* UpAt(int index) const;
  engine::Ref<MavoBase::Core::Scripts::MiniGame> _miniGame;
  int _picked = 0;
  int _misses = 0;
  bool _finished = false;
};

}  // namespace game::VeggiePatch
