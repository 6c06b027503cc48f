#pragma once
// Whack-a-mole: each character waits a random time, rises out of a random free hole, stays up a
// random time and sinks again, for ever, until a tap hits it. No score, no end: scene data counts
// the hits and decides when the game moves on.
#include <vector>

#include "engine/core/core.h"
#include "templates/whack_a_mole/Character.h"

namespace game::MavoBase::GameTemplates::WhackAMole {

class WhackAMoleManager : public engine::Behaviour {
 public:
  // Scene data. The holes: where a character is placed before it rises.
  std::vector<engine::Vector3> _positions;
  // The drawing order of a character at each hole (same index as the holes).
  std::vector<int> _sortingOrders;
  std::vector<engine::Ref<Character>> _characters;
  // How far a character rises above its hole.
  float _yChange = 1.0f;
  // Bounds of the random waits, seconds.
  float _minInterval = 1.0f;
  float _maxInterval = 2.0f;
  // Length of a rise or a sink, seconds.
  float _tweenDuration = 0.3f;

  // Where characters wait before their first rise.
  static constexpr engine::Vector3 OutOfSight{0.0f, -100.0f, 0.0f};

  void Start() override;
  // Gives a hole back: removes its first occurrence from the holes in use.
  void FreePosition(int index);
  const std::vector<int>& PositionsOccupied() const { return _positionsOccupied; }

 private:
  // Rise, stay up, sink, over and over, until the character is hit or gone.
  engine::Routine CharacterRoutine(engine::Ref<Character> character);
  // A free hole drawn uniformly, now taken; -1 when every hole is in use.
  int TakeFreePosition();
  float RandomInterval() const;
  std::vector<int> _positionsOccupied;
};

}  // namespace game::MavoBase::GameTemplates::WhackAMole
