/*
 * Collects a transform's direct children into a new vector without visiting grandchildren; a null
 * transform gives an empty one.
 */
#include "common/TransformExtension.h"

namespace game::Orbly::GameUtils::TransformExtension {

std::vector<engine::Transform*> GetChildren(engine::Transform* transform, bool includeInactive) {
  std::vector<engine::Transform*> out;
  if (!transform) return out;
  for (int i = 0; i < transform->childCount(); ++i) {
    engine::Transform* c = transform->GetChild(i);
    // An active child under an inactive parent still counts.
    if (includeInactive || c->gameObject()->activeSelf()) out.push_back(c);
  }
  return out;
}

}  // namespace game::Orbly::GameUtils::TransformExtension
