#include "engine/core/event.h"

#include <atomic>

namespace engine::detail {
uint64_t NextListenerId() {
  static std::atomic<uint64_t> next{1};
  return next++;
}
}  // namespace engine::detail
