#pragma once
// Pairs of objects (colliders in contact) in a pool. Each object heads a list of the pairs it is
// part of, linked through the pairs themselves: once the pool has grown to the busiest step,
// pairs coming and going allocate nothing, and an object walks its own pairs without a search.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::detail {

// What an object keeps of its pairs.
struct PairLinks {
  int head = -1;  // the newest pair, -1: none
  int count = 0;
};

// T: the object, whose `Links` member heads its list. Data: what the owner keeps per pair.
template <class T, class Data, PairLinks T::*Links>
class PairPool {
 public:
  struct Pair : Data {
    T* ra = nullptr;  // the object made first
    T* rb = nullptr;
    uint64_t key = 0;
    bool live = false;
    // Links of ra's list (side 0) and rb's list (side 1).
    int next[2] = {-1, -1};
    int prev[2] = {-1, -1};
  };

  // Slots, live or free (a free one is not `live`).
  size_t size() const { return pairs_.size(); }
  size_t capacity() const { return pairs_.capacity(); }
  Pair& operator[](size_t i) { return pairs_[i]; }
  const Pair& operator[](size_t i) const { return pairs_[i]; }
  void reserve(size_t n) {
    pairs_.reserve(n);
    free_.reserve(n);
  }

  static int Side(const Pair& p, const T* t) { return p.ra == t ? 0 : 1; }
  // t's newest pair and the one after `i` in t's list; -1 ends the list.
  static int First(const T* t) { return (t->*Links).head; }
  int Next(int i, const T* t) const {
    const Pair& p = pairs_[static_cast<size_t>(i)];
    return p.next[Side(p, t)];
  }

  // The pair of `a` (made first) and `b`, or -1; walks the shorter list.
  int Find(const T* a, const T* b) const {
    const T* few = (a->*Links).count <= (b->*Links).count ? a : b;
    for (int i = First(few); i >= 0; i = Next(i, few)) {
      const Pair& p = pairs_[static_cast<size_t>(i)];
      if (p.ra == a && p.rb == b) return i;
    }
    return -1;
  }

  // A new live pair, its Data fresh, in front of both lists.
  int Add(T* a, T* b, uint64_t key) {
    int i;
    if (!free_.empty()) {
      i = free_.back();
      free_.pop_back();
    } else {
      i = static_cast<int>(pairs_.size());
      pairs_.emplace_back();
    }
    Pair& p = pairs_[static_cast<size_t>(i)];
    p.ra = a;
    p.rb = b;
    p.key = key;
    p.live = true;
    for (int side = 0; side < 2; ++side) {
      PairLinks& l = (side == 0 ? a : b)->*Links;
      p.prev[side] = -1;
      p.next[side] = l.head;
      if (l.head >= 0) {
        Pair& head = pairs_[static_cast<size_t>(l.head)];
        head.prev[Side(head, side == 0 ? a : b)] = i;
      }
      l.head = i;
      ++l.count;
    }
    return i;
  }

  // Out of both lists; the slot is free again (its Data reset).
  void Remove(int i) {
    Pair& p = pairs_[static_cast<size_t>(i)];
    for (int side = 0; side < 2; ++side) {
      T* t = side == 0 ? p.ra : p.rb;
      if (!t) continue;
      PairLinks& l = t->*Links;
      if (p.prev[side] >= 0) {
        Pair& before = pairs_[static_cast<size_t>(p.prev[side])];
        before.next[Side(before, t)] = p.next[side];
      } else {
        l.head = p.next[side];
      }
      if (p.next[side] >= 0) {
        Pair& after = pairs_[static_cast<size_t>(p.next[side])];
        after.prev[Side(after, t)] = p.prev[side];
      }
      --l.count;
    }
    p = Pair{};
    free_.push_back(i);
  }

 private:
  std::vector<Pair> pairs_;
  std::vector<int> free_;
};

}  // namespace engine::detail
