// The pool of object pairs against a plain model: after any run of adds and removes each object
// walks exactly its live pairs, newest first, Find sees what the model holds, and freed slots
// are used again before the pool grows.
#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/pair_pool.h"

namespace {
struct Thing {
  int id = 0;
  engine::detail::PairLinks links;
};
struct Extra {
  int tag = 0;
};
using Pool = engine::detail::PairPool<Thing, Extra, &Thing::links>;

TEST(PairPool, ListsFindAndSlotsMatchAModelThroughRandomAddsAndRemoves) {
  std::vector<Thing> things(12);
  for (int i = 0; i < 12; ++i) things[static_cast<size_t>(i)].id = i;
  Pool pool;
  std::map<std::pair<int, int>, int> model;      // (a, b) -> slot
  std::map<int, std::vector<int>> newestFirst;   // object -> its slots, newest first
  std::mt19937 rng(7);
  size_t mostLive = 0;
  for (int step = 0; step < 3000; ++step) {
    int a = static_cast<int>(rng() % 12), b = static_cast<int>(rng() % 12);
    if (a == b) continue;
    if (a > b) std::swap(a, b);
    Thing* ta = &things[static_cast<size_t>(a)];
    Thing* tb = &things[static_cast<size_t>(b)];
    auto it = model.find({a, b});
    ASSERT_EQ(pool.Find(ta, tb), it == model.end() ? -1 : it->second);
    if (it == model.end()) {
      int i = pool.Add(ta, tb, static_cast<uint64_t>(a) << 32 | static_cast<uint64_t>(b));
      EXPECT_EQ(pool[static_cast<size_t>(i)].tag, 0) << "a reused slot starts fresh";
      pool[static_cast<size_t>(i)].tag = step;
      model[{a, b}] = i;
      newestFirst[a].insert(newestFirst[a].begin(), i);
      newestFirst[b].insert(newestFirst[b].begin(), i);
    } else {
      pool.Remove(it->second);
      std::erase(newestFirst[a], it->second);
      std::erase(newestFirst[b], it->second);
      model.erase(it);
    }
    mostLive = std::max(mostLive, model.size());
    for (Thing& t : things) {
      std::vector<int> walked;
      for (int i = Pool::First(&t); i >= 0; i = pool.Next(i, &t)) walked.push_back(i);
      ASSERT_EQ(walked, newestFirst[t.id]) << "object " << t.id << " at step " << step;
      ASSERT_EQ(t.links.count, static_cast<int>(walked.size()));
    }
  }
  EXPECT_EQ(pool.size(), mostLive) << "the pool grew past its busiest moment";
  for (auto& [ab, i] : model) {
    const Pool::Pair& p = pool[static_cast<size_t>(i)];
    EXPECT_TRUE(p.live);
    EXPECT_EQ(p.ra->id, ab.first);
    EXPECT_EQ(p.rb->id, ab.second);
  }
}
}  // namespace
