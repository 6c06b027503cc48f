#pragma once
// Counts every operator new of the program, for tests and benches that check a steady frame
// allocates nothing. The replacement operators are defined here, so include this header in
// exactly one source file of the program; AllocationCount() reads the running total.
#include <atomic>
#include <cstdlib>
#include <new>

namespace engine::test {

inline std::atomic<long long>& AllocationCounter() {
  static std::atomic<long long> count{0};
  return count;
}
inline long long AllocationCount() { return AllocationCounter().load(std::memory_order_relaxed); }

namespace detail {
inline void* CountedAllocate(std::size_t n) {
  AllocationCounter().fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
inline void* CountedAllocateAligned(std::size_t n, std::align_val_t a) {
  AllocationCounter().fetch_add(1, std::memory_order_relaxed);
  std::size_t al = static_cast<std::size_t>(a);
  if (void* p = std::aligned_alloc(al, (n + al - 1) / al * al)) return p;
  throw std::bad_alloc();
}
}  // namespace detail

}  // namespace engine::test

// Every form, so that nothing allocated one way is freed another.
void* operator new(std::size_t n) { return engine::test::detail::CountedAllocate(n); }
void* operator new[](std::size_t n) { return engine::test::detail::CountedAllocate(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  engine::test::AllocationCounter().fetch_add(1, std::memory_order_relaxed);
  return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  engine::test::AllocationCounter().fetch_add(1, std::memory_order_relaxed);
  return std::malloc(n ? n : 1);
}
void* operator new(std::size_t n, std::align_val_t a) { return engine::test::detail::CountedAllocateAligned(n, a); }
void* operator new[](std::size_t n, std::align_val_t a) { return engine::test::detail::CountedAllocateAligned(n, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
