#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/component.h"

namespace engine::detail {

// The behaviours on one object that take one kind of physics message, looked up again only when
// the hierarchy changed.
struct ReceiverCache {
  std::vector<Ref<Behaviour>> list;
  int count = -1;
  uint64_t last = 0;
  uint64_t version = 0;  // HierarchyVersion() when last looked
};

}  // namespace engine::detail
