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
//
// The runtime's own record of dynamic TLS (blocks of dlopen'd libraries: the GL driver, audio
// back ends) guesses a block's extent from a header older C libraries put in front of it. Today's
// glibc takes the block from malloc; one that lands 16 bytes past a page boundary (about 1 in 256
// of the small ones) has its "header" read from the allocator's chunk header, and the exit scan
// follows that garbage range and crashes. Without the record nothing is lost: glibc keeps each
// block in the thread's DTV, itself a heap block the scan reaches from the thread's static TLS.
extern "C" const char* __lsan_default_options() {
  return "intercept_tls_get_addr=0:print_suppressions=0:suppressions=" COOKING_LSAN_SUPPRESSIONS;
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
