// The leak scan at exit of a sanitizer build, with a dlopen'd library's TLS block placed where the
// runtime's guess at a block's extent goes wrong (16 bytes past a page boundary). The scan runs
// when the test's process exits: a crash there fails the test, and so does a leak report for
// the allocation only the block holds.
#include <dlfcn.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/leak_check.h"

#if defined(__SANITIZE_ADDRESS__)
#define COOKING_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define COOKING_TEST_ASAN 1
#endif
#endif

namespace {
// Kept for the life of the process (reachable, so no leak).
std::vector<void*>* g_fill = new std::vector<void*>;

TEST(LeakScan, ATlsBlockSixteenBytesPastAPageIsScannedSafely) {
  void* lib = nullptr;
  {
    engine::detail::ScopedLeakCheckOff quiet;  // what the loader keeps for the library
    lib = dlopen(COOKING_TLS_MODULE, RTLD_NOW);
  }
  ASSERT_NE(lib, nullptr) << dlerror();
  auto block = reinterpret_cast<char** (*)()>(dlsym(lib, "TlsModuleBlock"));
  ASSERT_NE(block, nullptr);
  // The block is as big as the library's TLS (32 bytes); blocks of that size come one after the
  // other from the allocator, so fill until the next one lands 16 bytes past a page.
  g_fill->reserve(20000);
  const uintptr_t step = reinterpret_cast<uintptr_t>(std::malloc(32));
  g_fill->push_back(reinterpret_cast<void*>(step));
  uintptr_t last = step;
  for (int i = 0; i < 20000; ++i) {
    void* p = std::malloc(32);
    g_fill->push_back(p);
    uintptr_t at = reinterpret_cast<uintptr_t>(p);
    uintptr_t stride = at - last;
    last = at;
    if (stride > 0 && stride < 256 && (at + stride) % 4096 == 16) break;
  }
  char** held = block();
  ASSERT_NE(held[0], nullptr);
#ifdef COOKING_TEST_ASAN
  // Under the sanitizer the placement must have worked, or this case checks nothing.
  EXPECT_EQ(reinterpret_cast<uintptr_t>(held) % 4096, 16u) << "the TLS block landed at " << held;
#endif
}
}  // namespace
