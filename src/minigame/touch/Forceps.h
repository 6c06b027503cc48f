#pragma once
// The older forceps: the anchor from the two touch colliders' half-sizes only, and the held
// item keeps its sorting layer.
#include "minigame/touch/hover_action/ForcepsHoverAction.h"

namespace game::MavoBase::GameUtils::Scripts {

class Forceps : public Basic::HoverAction::ForcepsCore {
 protected:
  Sides AnchorSides(engine::Collider2D* tool, engine::Collider2D* item) const override;
  bool MovesToSelectionLayer() const override { return false; }
};

}  // namespace game::MavoBase::GameUtils::Scripts
