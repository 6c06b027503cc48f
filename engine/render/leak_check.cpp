#include "engine/render/leak_check.h"

#if defined(__SANITIZE_ADDRESS__)
#define COOKING_HAS_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define COOKING_HAS_LSAN 1
#endif
#endif
#ifdef COOKING_HAS_LSAN
#include <sanitizer/lsan_interface.h>
#endif

#ifdef COOKING_HAS_LSAN
// The known leaks of system libraries are listed in one file of the source tree.
extern "C" const char* __lsan_default_options() {
  return "print_suppressions=0:suppressions=" COOKING_LSAN_SUPPRESSIONS;
}
#endif

namespace engine::detail {
#ifdef COOKING_HAS_LSAN
ScopedLeakCheckOff::ScopedLeakCheckOff() { __lsan_disable(); }
ScopedLeakCheckOff::~ScopedLeakCheckOff() { __lsan_enable(); }
#else
ScopedLeakCheckOff::ScopedLeakCheckOff() {}
ScopedLeakCheckOff::~ScopedLeakCheckOff() {}
#endif
}  // namespace engine::detail
