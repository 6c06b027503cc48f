/*
 * Clamps x and y once the frame's updates are done, in local or world space as chosen, and leaves
 * z alone.
 */
#include "templates/helpers/RestrictMovement.h"

namespace game::MavoBase::GameTemplates::UtilityScripts {

namespace {
float Hold(float v, float min, float max) {
  if (v < min) return min;
  if (v > max) return max;
  return v;
}
}  // namespace

void RestrictMovement::LateUpdate() {
  engine::Transform* t = _selfTransform ? _selfTransform.get() : transform();
  engine::Vector3 p = UseLocalPosition ? t->localPosition() : t->position();
  // Limits left at their default of 0 hold the object at 0, 0 instead of leaving it free.
  p.x = Hold(p.x, MinimumX, MaximumX);
  p.y = Hold(p.y, MinimumY, MaximumY);
  if (UseLocalPosition)
    t->set_localPosition(p);
  else
    t->set_position(p);
}

}  // namespace game::MavoBase::GameTemplates::UtilityScripts
