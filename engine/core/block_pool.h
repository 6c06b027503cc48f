#pragma once
// Blocks for what scenes make by the thousand: game objects, components, the shared blocks of
// their handles and their component lists. A freed block goes on a list of its size and the
// next object of that size takes it, so unloading a scene of 100k objects skips the general
// allocator's bookkeeping and the next scene allocates nothing new. Blocks go back to the heap
// only with their pool (the process-wide one lives until exit). Any thread may allocate and
// free. Sanitized builds send the process-wide requests to the heap, so the sanitizer still
// sees every use after free and every leak.
#include <cstddef>
#include <atomic>
#include <new>
#include <vector>

namespace engine::detail {

class BlockPool {
 public:
  static constexpr std::size_t kGrain = 16;
  // Larger requests go to the heap.
  static constexpr std::size_t kLargest = 1024;

  BlockPool() = default;
  ~BlockPool();
  BlockPool(const BlockPool&) = delete;
  BlockPool& operator=(const BlockPool&) = delete;

  // `bytes` must be the same at the free as at the allocation (sized delete gives it).
  void* Allocate(std::size_t bytes);
  void Free(void* p, std::size_t bytes) noexcept;
  // Freed blocks of the size class of `bytes` waiting for reuse.
  std::size_t spare(std::size_t bytes) const;
  // Bytes taken from the heap in chunks.
  std::size_t reserved() const;

 private:
  struct Node {
    Node* next;
  };
  static constexpr std::size_t kClasses = kLargest / kGrain;
  static constexpr std::size_t kChunkBytes = 64 * 1024;
  static constexpr std::size_t kFirstBlocks = 8;
  static std::size_t ClassOf(std::size_t bytes) { return bytes == 0 ? 0 : (bytes - 1) / kGrain; }
  // Held for a few instructions at a time: a spin costs less than a mutex's bookkeeping.
  class Lock {
   public:
    explicit Lock(const BlockPool& p);
    ~Lock() { flag_.clear(std::memory_order_release); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

   private:
    std::atomic_flag& flag_;
  };
  mutable std::atomic_flag busy_ = ATOMIC_FLAG_INIT;
  Node* free_[kClasses] = {};
  // Uncut rest of each class's newest chunk.
  char* next_[kClasses] = {};
  char* end_[kClasses] = {};
  std::size_t chunkBlocks_[kClasses] = {};  // blocks in the class's next chunk
  std::vector<void*> chunks_;
  std::size_t reserved_ = 0;
};

// The process-wide pool (the heap in sanitized builds).
void* PoolAllocate(std::size_t bytes);
void PoolFree(void* p, std::size_t bytes) noexcept;

// An allocator over the process-wide pool, for containers and shared blocks.
template <class T>
struct PoolAllocator {
  using value_type = T;
  PoolAllocator() = default;
  template <class U>
  PoolAllocator(const PoolAllocator<U>&) noexcept {}  // NOLINT: rebinding is implicit
  T* allocate(std::size_t n) {
    if constexpr (alignof(T) > alignof(std::max_align_t))
      return static_cast<T*>(::operator new(n * sizeof(T), std::align_val_t(alignof(T))));
    else
      return static_cast<T*>(PoolAllocate(n * sizeof(T)));
  }
  void deallocate(T* p, std::size_t n) noexcept {
    if constexpr (alignof(T) > alignof(std::max_align_t))
      ::operator delete(p, std::align_val_t(alignof(T)));
    else
      PoolFree(p, n * sizeof(T));
  }
  template <class U>
  bool operator==(const PoolAllocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace engine::detail
