#pragma once
#include <vector>

#include "engine/core/core.h"

namespace game::Library::Extensions::CollectionsExtension {

// list[random index in [0, count)]. An empty list is refused with a log line and gives a
// default value instead of reading out of range.
template <class List>
auto GetRandomElement(const List& list) -> std::decay_t<decltype(list[0])> {
  using T = std::decay_t<decltype(list[0])>;
  if (list.empty()) {
    engine::log::Error("GetRandomElement: the list is empty");
    return T{};
  }
  return list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
}

}  // namespace game::Library::Extensions::CollectionsExtension
