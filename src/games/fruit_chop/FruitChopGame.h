#pragma once
// "Fruit Slice": fruit is thrown up from below the table and the child swipes across it; every cut
// fills a star and splashes juice, a swipe that cuts nothing is a miss. When the stars are full
// the round ends and what still flies shrinks away.
#include <optional>

#include "minigame/MiniGame.h"
#include "templates/fruit_slash/FSBlade.h"
#include "templates/fruit_slash/FSFruit.h"
#include "templates/fruit_slash/FSFruitSpawner.h"
#include "templates/helpers/Rewards.h"
#include "engine/render/particle_system.h"

namespace game::FruitChop {

class FruitChopRound : public engine::Behaviour {
 public:
  engine::Ref<MavoBase::GameTemplates::FruitSlash::FSFruitSpawner> spawner;
  engine::Ref<MavoBase::GameTemplates::FruitSlash2D::Scripts::FSBlade> blade;
  engine::Ref<MavoBase::GameTemplates::UtilityScripts::StarRow> starRow;
  engine::Ref<engine::ParticleSystem> juice;
  // Speed at which the two halves of a cut fruit fly apart.
  float halvesSpeed = 2.5f;
  static constexpr float EndDelaySeconds = 1.5f;

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  // A fruit was cut (its sliced copy given): juice, a star, the halves thrown apart.
  void OnSliced(MavoBase::GameTemplates::FruitSlash::FSFruit* fruit, engine::GameObject* slicedCopy,
                engine::Color juiceColor);
  // A swipe across the middle of the throws while a fruit is up, for the idle hand.
  std::optional<engine::Vector3> FruitInTheAir() const;
  int Cut() const { return _cut; }
  int Misses() const { return _misses; }
  bool Finished() const { return _finished; }

 private:
  void Finish();
  engine::Ref<MavoBase::Core::Scripts::MiniGame> _miniGame;
  int _cut = 0;
  int _misses = 0;
  bool _finished = false;
  // The swipe under way and whether it has cut anything yet.
  bool _swiping = false;
  bool _swipeCut = false;
};

}  // namespace game::FruitChop
