#include "common/extensions/Collider2DExtension.h"

#include "engine/core/log.h"

namespace game::Library::Extensions::Collider2DExtension {

void CopyFrom(engine::Collider2D* destination, const engine::Collider2D* source) {
  if (!destination || !source) return;
  if (destination->kind() != source->kind()) {
    engine::log::Warning("Collider2DExtension.CopyFrom: the destination is of another kind than the source");
  }
  if (auto* s = dynamic_cast<const engine::BoxCollider2D*>(source)) {
    if (auto* d = dynamic_cast<engine::BoxCollider2D*>(destination)) d->set_size(s->size());
  } else if (auto* s2 = dynamic_cast<const engine::PolygonCollider2D*>(source)) {
    if (auto* d = dynamic_cast<engine::PolygonCollider2D*>(destination)) d->set_points(s2->points());
  } else if (auto* s3 = dynamic_cast<const engine::CircleCollider2D*>(source)) {
    if (auto* d = dynamic_cast<engine::CircleCollider2D*>(destination)) d->set_radius(s3->radius());
  }
  destination->set_offset(source->offset());
}

bool IsOverlapping(const engine::Collider2D* self, const engine::Collider2D* other) {
  // A collider that is off has empty bounds at the origin, which must not count as touching
  // whatever lies there.
  if (!self || !other || !self->isActiveAndEnabled() || !other->isActiveAndEnabled()) return false;
  engine::Bounds a = self->bounds();
  engine::Bounds b = other->bounds();
  // Stretch this box over any depth so only x and y decide.
  engine::Vector3 amin = a.min(), amax = a.max();
  amin.z = -999.0f;
  amax.z = 999.0f;
  a.SetMinMax(amin, amax);
  return a.Intersects(b);
}

}  // namespace game::Library::Extensions::Collider2DExtension
