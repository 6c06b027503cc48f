// The pool of blocks against a plain model: live blocks never share a byte, a freed block is
// handed out again (same size class) before the pool takes more from the heap, large requests
// bypass it, and threads may allocate and free at once.
#include <cstdint>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/block_pool.h"

namespace {
using engine::detail::BlockPool;

// The model of one allocated block: its address, the size asked for, and the byte it was filled
// with.
struct Live {
  unsigned char* p;
  size_t bytes;
  unsigned char mark;
};

// An overlap with another block shows up as a byte that no longer carries this block's mark.
bool Intact(const Live& l) {
  for (size_t i = 0; i < l.bytes; ++i)
    if (l.p[i] != l.mark) return false;
  return true;
}

TEST(BlockPool, LiveBlocksKeepTheirBytesAndFreedOnesAreUsedBeforeThePoolGrows) {
  BlockPool pool;
  // A fixed seed repeats the same sequence of sizes and frees on each run.
  std::mt19937 rng(11);
  std::vector<Live> live;
  for (int step = 0; step < 20000; ++step) {
    // Adding 55 times in 100 makes the live set grow by about one block in ten steps, while frees
    // still come often enough to leave spare blocks.
    bool add = live.empty() || rng() % 100 < 55;
    if (add) {
      size_t bytes = 1 + rng() % 300;
      size_t spareBefore = pool.spare(bytes);
      size_t reservedBefore = pool.reserved();
      auto* p = static_cast<unsigned char*>(pool.Allocate(bytes));
      ASSERT_EQ(reinterpret_cast<uintptr_t>(p) % alignof(std::max_align_t), 0u);
      // With nothing spare the pool may grow, so there is no claim to check. With a spare block,
      // exactly one is used and the reserve stays put.
      if (spareBefore > 0) {
        EXPECT_EQ(pool.spare(bytes), spareBefore - 1);
        EXPECT_EQ(pool.reserved(), reservedBefore) << "grew with " << spareBefore << " blocks spare";
      }
      auto mark = static_cast<unsigned char>(step);
      std::memset(p, mark, bytes);
      live.push_back({p, bytes, mark});
    } else {
      size_t i = rng() % live.size();
      ASSERT_TRUE(Intact(live[i])) << "a block of " << live[i].bytes << " bytes was overwritten";
      pool.Free(live[i].p, live[i].bytes);
      // Fills the gap with the last entry, so removal needs no shifting; order does not matter
      // here.
      live[i] = live.back();
      live.pop_back();
    }
  }
  for (const Live& l : live) EXPECT_TRUE(Intact(l));
  // Free is given the size that was asked for, as the pool sorts blocks into classes by size.
  for (const Live& l : live) pool.Free(l.p, l.bytes);
}

TEST(BlockPool, SizesShareBlocksWithinTheirClassOnly) {
  BlockPool pool;
  void* a = pool.Allocate(20);
  pool.Free(a, 20);
  // 17..32 bytes are one class: the freed block comes back for 32, not for 16 or 33.
  void* small = pool.Allocate(16);
  void* big = pool.Allocate(33);
  EXPECT_NE(small, a);
  EXPECT_NE(big, a);
  EXPECT_EQ(pool.Allocate(32), a);
  pool.Free(a, 32);
  pool.Free(small, 16);
  pool.Free(big, 33);
}

TEST(BlockPool, LargeRequestsGoToTheHeap) {
  BlockPool pool;
  const size_t before = pool.reserved();
  void* p = pool.Allocate(BlockPool::kLargest + 1);
  // Writes the whole block, so one shorter than requested could show up as a memory error.
  std::memset(p, 1, BlockPool::kLargest + 1);
  EXPECT_EQ(pool.reserved(), before);
  pool.Free(p, BlockPool::kLargest + 1);
  EXPECT_EQ(pool.spare(BlockPool::kLargest + 1), 0u);
}

TEST(BlockPool, ThreadsAllocateAndFreeAtOnce) {
  BlockPool pool;
  std::vector<std::thread> threads;
  // One counter per thread, so no two threads write the same element and no lock is needed.
  std::vector<int> broken(4, 0);
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&pool, &broken, t] {
      std::mt19937 rng(static_cast<unsigned>(t));
      std::vector<Live> mine;
      for (int step = 0; step < 20000; ++step) {
        if (mine.size() < 64 && rng() % 2) {
          size_t bytes = 8 + rng() % 120;
          auto* p = static_cast<unsigned char*>(pool.Allocate(bytes));
          // Marks range over 0 to 49 for thread 0 and up to 150 to 199 for thread 3. They never
          // coincide between threads and fit in a byte, so a block shared by two threads is
          // noticed.
          auto mark = static_cast<unsigned char>(t * 50 + step % 50);
          std::memset(p, mark, bytes);
          mine.push_back({p, bytes, mark});
        } else if (!mine.empty()) {
          if (!Intact(mine.back())) ++broken[static_cast<size_t>(t)];
          pool.Free(mine.back().p, mine.back().bytes);
          mine.pop_back();
        }
      }
      for (const Live& l : mine) pool.Free(l.p, l.bytes);
    });
  }
  // Joining comes before the counters are read and before the pool goes out of scope.
  for (auto& th : threads) th.join();
  for (int t = 0; t < 4; ++t) EXPECT_EQ(broken[static_cast<size_t>(t)], 0) << "thread " << t;
}
}  // namespace
