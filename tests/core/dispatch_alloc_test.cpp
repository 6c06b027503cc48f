// Raising an event whose listeners did not change allocates nothing (a trigger's stay event
// fires every frame). operator new is replaced in this program only, to count.
#include <gtest/gtest.h>


#include "engine/testing/count_allocations.h"
#include "engine/testing/harness.h"


using namespace engine;

namespace {
struct Target : Behaviour {
  int hits = 0;
  void Hit(int) { ++hits; }
};
}  // namespace

TEST(Dispatch, RaisingUnchangedListenersAllocatesNothingAndAChangeDuringOneIsSeenNextTime) {
  test::Harness h;
  auto* t = GameObject::Create("target")->AddComponent<Target>();
  Event<int> stay;
  Signal<int> signal;
  int calls = 0;
  stay.AddPersistentListener(t, &Target::Hit);
  stay.AddListener([&calls](int) { ++calls; });
  stay.AddListener(t, [t](int v) { t->Hit(v); });
  signal += [&calls](int) { ++calls; };
  stay.Invoke(0);
  signal.Invoke(0);

  long long before = engine::test::AllocationCount();
  for (int i = 0; i < 100; ++i) {
    stay.Invoke(i);
    signal.Invoke(i);
  }
  EXPECT_EQ(engine::test::AllocationCount() - before, 0);
  EXPECT_EQ(calls, 202);
  EXPECT_EQ(t->hits, 202);

  // Added during a dispatch: not called by it, called by the next one.
  int late = 0;
  bool added = false;
  stay.AddListener([&](int) {
    if (!added) {
      added = true;
      stay.AddListener([&late](int) { ++late; });
    }
  });
  stay.Invoke(1);
  EXPECT_EQ(late, 0);
  stay.Invoke(2);
  EXPECT_EQ(late, 1);
}
