#pragma once
// How many live components hear the 2D (or 3D) trigger/collision messages: a physics system with
// none to tell skips the work only those messages need.
#include <cstdint>

#include "engine/core/component.h"

namespace engine::detail {
int LiveWithHook(Hook physicsHook);
// Kept by attaching (+1) and destroying (-1) a component with these hook bits.
void CountHooks(uint32_t hooks, int by);
}  // namespace engine::detail
