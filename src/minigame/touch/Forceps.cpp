/*
 * Sets the anchor offsets to the summed half-sizes: half-widths 1 and 0.5 give -1.5 and 1.5; a
 * missing collider counts as zero.
 */
#include "minigame/touch/Forceps.h"

namespace game::MavoBase::GameUtils::Scripts {

Forceps::Sides Forceps::AnchorSides(engine::Collider2D* tool, engine::Collider2D* item) const {
  engine::Vector3 t = tool ? tool->bounds().extents : engine::Vector3(0.0f);
  engine::Vector3 i = item ? item->bounds().extents : engine::Vector3(0.0f);
  return {-(t.x + i.x), t.x + i.x, t.y + i.y, -(t.y + i.y)};
}

}  // namespace game::MavoBase::GameUtils::Scripts
