/*
 * Serves small requests from size classes, each with its own free list and partly cut chunk.
 * Allocate reuses a freed block first, then cuts the chunk, and asks the heap for another only
 * when the rest is too small. Free pushes the block back on its class's list. One spin lock covers
 * all classes and the counters.
 */
#include "engine/core/block_pool.h"

#include <algorithm>
#include <thread>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer) || __has_feature(thread_sanitizer)
#define ENGINE_POOL_USES_HEAP 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ENGINE_POOL_USES_HEAP 1
#endif

namespace engine::detail {

// Waiters spin on a plain read and retry the write only once the flag looks clear, which spares
// the cache line. The acquire pairs with the release in ~Lock.
BlockPool::Lock::Lock(const BlockPool& p) : flag_(p.busy_) {
  while (flag_.test_and_set(std::memory_order_acquire))
    while (flag_.test(std::memory_order_relaxed)) std::this_thread::yield();
}

BlockPool::~BlockPool() {
  for (void* c : chunks_) ::operator delete(c);
}

void* BlockPool::Allocate(std::size_t bytes) {
  if (bytes > kLargest) return ::operator new(bytes);
  // 40 bytes fall in class 2, (40 - 1) / 16, whose blocks are 48 bytes.
  const std::size_t k = ClassOf(bytes);
  {
    Lock lock(*this);
    if (Node* n = free_[k]) {
      free_[k] = n->next;
      // The next one of this size is wanted soon, and freed blocks have gone cold.
      if (n->next) __builtin_prefetch(n->next, 1);
      return n;
    }
    const std::size_t size = (k + 1) * kGrain;
    // Both pointers start null, so a class's first request finds 0 bytes left and takes a chunk.
    if (static_cast<std::size_t>(end_[k] - next_[k]) < size) {
      // Chunks grow with the class's use, from a few blocks to kChunkBytes: a size used once
      // holds little memory.
      const std::size_t blocks = chunkBlocks_[k] ? chunkBlocks_[k] : kFirstBlocks;
      const std::size_t chunkBytes = blocks * size;
      // Room is made before the chunk exists, so push_back cannot throw and lose it.
      chunks_.reserve(chunks_.size() + 1);
      char* chunk = static_cast<char*>(::operator new(chunkBytes));
      chunks_.push_back(chunk);
      reserved_ += chunkBytes;
      next_[k] = chunk;
      end_[k] = chunk + chunkBytes;
      // The 1024-byte class takes 8, 16, 32, then 64 blocks per chunk and stays at 64, its share
      // of kChunkBytes.
      chunkBlocks_[k] = std::max(blocks, std::min(2 * blocks, kChunkBytes / size));
    }
    void* out = next_[k];
    next_[k] += size;
    return out;
  }
}

void BlockPool::Free(void* p, std::size_t bytes) noexcept {
  if (!p) return;
  if (bytes > kLargest) {
    ::operator delete(p);
    return;
  }
  const std::size_t k = ClassOf(bytes);
  auto* n = static_cast<Node*>(p);
  Lock lock(*this);
  // The link overwrites the block's first bytes, so nothing in a freed block may be read again.
  n->next = free_[k];
  free_[k] = n;
}

std::size_t BlockPool::spare(std::size_t bytes) const {
  if (bytes > kLargest) return 0;
  Lock lock(*this);
  std::size_t count = 0;
  for (Node* n = free_[ClassOf(bytes)]; n; n = n->next) ++count;
  return count;
}

std::size_t BlockPool::reserved() const {
  Lock lock(*this);
  return reserved_;
}

#ifdef ENGINE_POOL_USES_HEAP
void* PoolAllocate(std::size_t bytes) { return ::operator new(bytes); }
void PoolFree(void* p, std::size_t) noexcept { ::operator delete(p); }
#else
namespace {
// Never destroyed: objects may still be freed by other statics' destructors at exit.
BlockPool& Pool() {
  static BlockPool* pool = new BlockPool;
  return *pool;
}
}  // namespace
void* PoolAllocate(std::size_t bytes) { return Pool().Allocate(bytes); }
void PoolFree(void* p, std::size_t bytes) noexcept { Pool().Free(p, bytes); }
#endif

}  // namespace engine::detail
