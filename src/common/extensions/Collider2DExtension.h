#pragma once
#include "engine/physics2d/collider2d.h"

namespace game::Library::Extensions::Collider2DExtension {
// Copies the shape of a box (size), polygon (points) or circle (radius) collider, then the
// offset for every kind. The destination is expected to be of the same kind.
void CopyFrom(engine::Collider2D* destination, const engine::Collider2D* source);
// Axis-aligned boxes overlap in x and y (touching counts); depth plays no part. A collider that
// is off overlaps nothing.
bool IsOverlapping(const engine::Collider2D* self, const engine::Collider2D* other);
}  // namespace game::Library::Extensions::Collider2DExtension

