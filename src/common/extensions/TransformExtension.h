#pragma once
#include <vector>

#include "engine/core/core.h"

namespace game::Library::Extensions::TransformExtension {

// The first T of the parent (only with checkParent) and of every descendant, depth-first
// pre-order; true when at least one was found.
template <class T>
bool GetAllComponentsInDeepChildren(engine::Transform* parent, std::vector<T*>& components, bool checkParent) {
  components.clear();
  if (!parent) return false;
  auto visit = [&](auto& self, engine::Transform* t, bool check) -> void {
    if (check)
      if (T* c = t->GetComponent<T>()) components.push_back(c);
    for (int i = 0; i < t->childCount(); ++i) self(self, t->GetChild(i), true);
  };
  visit(visit, parent, checkParent);
  return !components.empty();
}

}  // namespace game::Library::Extensions::TransformExtension

namespace game::Library::Extensions::Vector3Extension {
inline engine::Vector3 SetZ(engine::Vector3 v, float z) { return {v.x, v.y, z}; }
// Each component drawn from the closed range between the matching components of min and max.
inline engine::Vector3 Random(engine::Vector3 min, engine::Vector3 max) {
  return {engine::Random::Range(min.x, max.x), engine::Random::Range(min.y, max.y),
          engine::Random::Range(min.z, max.z)};
}
}  // namespace game::Library::Extensions::Vector3Extension
