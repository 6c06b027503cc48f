#pragma once
#include <iterator>

#include "engine/core/core.h"

namespace game::Orbly::GameUtils::CollectionsExtension {

// An element at a uniform random index of any sequence (counted first). An empty sequence is
// refused with a log line and gives a default value.
template <class Seq>
auto GetRandomElement(const Seq& sequence) -> std::decay_t<decltype(*std::begin(sequence))> {
  using T = std::decay_t<decltype(*std::begin(sequence))>;
  auto count = static_cast<int>(std::distance(std::begin(sequence), std::end(sequence)));
  if (count == 0) {
    engine::log::Error("GetRandomElement: the sequence is empty");
    return T{};
  }
  auto it = std::begin(sequence);
  std::advance(it, engine::Random::Range(0, count));
  return *it;
}

}  // namespace game::Orbly::GameUtils::CollectionsExtension
