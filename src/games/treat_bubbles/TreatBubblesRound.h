#pragma once
// "Treat Bubbles": treats in bubbles drift about; a tap pops one, its treat hops out and a star
// fills; a tap on the empty kitchen is a miss. When every bubble is popped the round ends.
#include <optional>

#include "templates/pop_moving_objects/PopMovingObjectsHandler.h"
#include "engine/core/core.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"

namespace game::TreatBubbles {

class TreatBubblesRound : public engine::Behaviour {
 public:
  engine::Ref<MavoBase::GameTemplates::Pop_Moving_Objects::Scripts::PopMovingObjectsHandler> handler;
  engine::Ref<engine::ParticleSystem> burst;
  // The ring that spreads where a tap missed.
  engine::Ref<engine::SpriteRenderer> ripple;
  static constexpr float EndDelaySeconds = 1.5f;
  static constexpr float HopSeconds = 0.6f;

  // A bubble was popped: its treat (the picture given) hops out from where it was.
  void OnPopped(engine::Transform* bubble, engine::SpriteRenderer* treat);
  // A tap on the kitchen behind the bubbles.
  void OnMiss(engine::Vector3 at);
  // Every star is full.
  void OnAllPopped();
  // Where a bubble can be popped now, for the idle hand: the one nearest the middle.
  std::optional<engine::Vector3> BubbleToPop() const;
  int Popped() const { return _popped; }
  int Misses() const { return _misses; }
  bool Finished() const { return _finished; }

 private:
  int _popped = 0;
  int _misses = 0;
  bool _finished = false;
};

}  // namespace game::TreatBubbles
