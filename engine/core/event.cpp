/*
 * Hands out listener ids and logs what listeners throw. Ids start at 1, so 0 stays free to mean
 * "no listener"; the atomic counter keeps them distinct across threads. LogListenerException
 * belongs inside a catch block.
 */
#include "engine/core/event.h"

#include <atomic>
#include <string>

#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace engine::detail {
uint64_t NextListenerId() {
  static std::atomic<uint64_t> next{1};
  return next++;
}

void LogListenerException(const SourcePlace& where) {
  std::string_view file = where.file;
  if (auto slash = file.find_last_of('/'); slash != std::string_view::npos) file.remove_prefix(slash + 1);
  if (file.empty()) file = "unknown";
  log::Error("[" + std::string(file) + " : " + std::to_string(where.line) + "] Exception in listener: " +
             CurrentExceptionText());
}
}  // namespace engine::detail
