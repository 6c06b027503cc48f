#pragma once
// A count that moves whenever the shape of the scenes changes: an object made, destroyed,
// (de)activated, moved to another parent, scene or sibling place; a component added, removed,
// enabled or disabled. Caches of what a walk of the hierarchy found compare it.
#include <cstdint>

namespace engine {

uint64_t HierarchyVersion();
// Moves whenever an object's layer changes.
uint64_t LayerVersion();

namespace detail {
void HierarchyChanged();
void LayerChanged();
}  // namespace detail

}  // namespace engine
