#pragma once
// A round of "Flip in Time": a hit flips the food with the right sound and a burst of stars, a
// miss the wrong sound; the green part glows while the arrow is well inside it (the cue a child
// taps on); when the stars are full the bar stops and the round ends.
#include <optional>

#include "templates/tap_in_time/TapInTimeMiniGame.h"
#include "engine/render/particle_system.h"

namespace game::FoodFlip {

class FoodFlipRound : public engine::Behaviour {
 public:
  engine::Ref<MavoBase::GameTemplates::Tap_In_Time::Scripts::TapInTimeMiniGame> game;
  engine::Ref<engine::GameObject> glow;
  engine::Ref<engine::Transform> food;
  engine::Ref<engine::ParticleSystem> burst;
  static constexpr float EndDelaySeconds = 1.5f;
  // How far inside the green part (in bar widths) the arrow must be for the glow.
  static constexpr float GlowMargin = 0.035f;

  void Awake() override;
  void Update() override;
  void OnTap();
  // Where to tap, for the idle hand: the green part while a level runs.
  std::optional<engine::Vector3> TapPoint() const;
  bool Glowing() const { return glow && glow->activeSelf(); }
  int Hits() const { return _hits; }
  int Misses() const { return _misses; }
  bool Finished() const { return _finished; }

 private:
  void OnLevelStopped(bool hit);
  void OnStarsFull();
  int _hits = 0;
  int _misses = 0;
  bool _finished = false;
};

}  // namespace game::FoodFlip
