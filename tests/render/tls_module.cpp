// A library with thread-local data of its own, loaded with dlopen: its TLS block is made on the
// first use by each thread, from the heap.
#include <cstdlib>

namespace {
thread_local char* held[4];
}

extern "C" char** TlsModuleBlock() {
  // Only this block knows the allocation: the leak scan must reach it through the block.
  if (!held[0]) held[0] = static_cast<char*>(std::malloc(100));
  return held;
}
