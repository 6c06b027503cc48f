#pragma once
#include "common/extensions/Collider2DExtension.h"

namespace game::Orbly::GameUtils::Collider2DExtension {
// The same test as the in-house extensions' one.
inline bool IsOverlapping(const engine::Collider2D* self, const engine::Collider2D* other) {
  return Library::Extensions::Collider2DExtension::IsOverlapping(self, other);
}
}  // namespace game::Orbly::GameUtils::Collider2DExtension
