#pragma once
#include <utility>
#include <vector>

#include "engine/core/core.h"

namespace game::CustomExtensions {

// In place, Fisher-Yates from the end, partners drawn from the engine's generator.
template <class T>
void Shuffle(std::vector<T>& list) {
  for (int n = static_cast<int>(list.size()); n >= 2; --n) {
    int k = engine::Random::Range(0, n);
    std::swap(list[k], list[n - 1]);
  }
}

}  // namespace game::CustomExtensions
