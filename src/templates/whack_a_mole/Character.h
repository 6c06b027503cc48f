#pragma once
// One character of the whack-a-mole: its manager raises and sinks it; a tap while it is up is a
// hit, which takes it out of play. Scene data wires the taps and reacts to its events.
#include "engine/core/core.h"

namespace game::MavoBase::GameTemplates::WhackAMole {

class WhackAMoleManager;

class Character : public engine::Behaviour {
 public:
  // A tap counts now (between the end of its rise and the start of its sink).
  bool AcceptInput = false;
  // Hit; never cleared: a hit character is not shown again.
  bool IsClicked = false;
  // Index of the hole it holds; -1 while it holds none.
  int PositionOccupied = -1;
  engine::Ref<WhackAMoleManager> Manager;
  engine::Event<> OnShow;
  engine::Event<> OnHide;
  engine::Event<> OnClick;

  // Bound to the character's tap: a hit while it is up, else nothing. One hit per character:
  // input stops at the hit, so a second quick tap is not a second hit.
  void OnTap();
  // Bound at the end of the hit reaction: gives the hit character's hole back to the manager,
  // once. A character still in play keeps its hole (another could otherwise rise into it).
  void FreePosition();
};

}  // namespace game::MavoBase::GameTemplates::WhackAMole
