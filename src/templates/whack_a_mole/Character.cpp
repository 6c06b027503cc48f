/*
 * Records a tap as a single hit and afterwards gives the character's hole back. The manager's
 * routine opens and closes AcceptInput and assigns the hole; FreePosition works only once OnTap
 * has set IsClicked.
 */
#include "templates/whack_a_mole/Character.h"

#include "templates/whack_a_mole/WhackAMoleManager.h"
#include "engine/core/log.h"

namespace game::MavoBase::GameTemplates::WhackAMole {

void Character::OnTap() {
  if (!AcceptInput) return;
  // Both flags change before the event, so a listener may call FreePosition straight away.
  AcceptInput = false;
  IsClicked = true;
  OnClick.Invoke();
}

void Character::FreePosition() {
  if (PositionOccupied < 0) return;
  if (!IsClicked) {
    engine::log::Warning("WhackAMole: " + gameObject()->name() + " is still in play and keeps its hole");
    return;
  }
  if (WhackAMoleManager* manager = Manager.get())
    manager->FreePosition(PositionOccupied);
  else
    engine::log::Warning("WhackAMole: " + gameObject()->name() + " has no manager to free its hole");
  PositionOccupied = -1;
}

}  // namespace game::MavoBase::GameTemplates::WhackAMole
