// Work that belongs to an object (routines, tasks, listeners) never outlives it.
#include <gtest/gtest.h>

#include "engine/testing/harness.h"

using namespace engine;
using Strings = std::vector<std::string>;

namespace {
// Writes into its owner when it goes away, as a scoped subscription or guard would.
struct Touch {
  std::vector<std::string>* owned;
  std::string what;
  Strings* order;
  // Runs when the coroutine frame holding it is released, so the first write needs the owner's
  // memory to be still there; the second leaves a record that outlives the owner.
  ~Touch() {
    owned->push_back(what);
    order->push_back(what);
  }
};

struct Owner : Behaviour {
  std::vector<std::string> released;  // lives inside the owner's memory
  bool ready = false;
  Strings* order = nullptr;

  Routine Inner() {
    Touch t{&released, "inner", order};
    // Far longer than the tests step, so the locals go away because the routine is destroyed, not
    // because it finished.
    co_await WaitForSeconds{100};
  }
  Routine Outer() {
    Touch t{&released, "outer", order};
    co_await Inner();
  }
  // Reads the owner at every test of its wait.
  Task<> WatchReady(int* seen) {
    co_await WaitUntil([this] { return ready; });
    ++*seen;
  }
};

class Ownership : public ::testing::Test {
 protected:
  test::Harness h;
  // Outlives the owners, so it can be read after they are freed. It is destroyed before h, so a
  // test that starts a routine has to destroy its owner before the test ends.
  Strings order;
  Owner* MakeOwner(const char* name = "owner") {
    auto* o = GameObject::Create(name)->AddComponent<Owner>();
    o->order = &order;
    return o;
  }
};
}  // namespace

TEST_F(Ownership, RoutineLocalsAreDestroyedInnermostFirstBeforeTheirOwnerIsFreed) {
  for (bool immediate : {false, true}) {
    order.clear();
    Owner* o = MakeOwner();
    o->StartCoroutine(o->Outer());
    h.Step();
    if (immediate) {
      DestroyImmediate(o->gameObject());
    } else {
      Destroy(o->gameObject());
      h.Step();
    }
    // Under AddressSanitizer a local destroyed after its owner is a use after free.
    EXPECT_EQ(order, (Strings{"inner", "outer"})) << immediate;
    // Two more frames would resume the destroyed routines if the scheduler still held them.
    h.Step(2);
  }
}

TEST_F(Ownership, DestroyingOnlyTheBehaviourReleasesItsRoutinesFirst) {
  Owner* o = MakeOwner();
  o->StartCoroutine(o->Outer());
  // Takes the component, not its game object. No frame has run yet, and both locals are still
  // expected below: StartCoroutine runs the routine up to its first wait at once.
  DestroyImmediate(o);
  EXPECT_EQ(order, (Strings{"inner", "outer"}));
}

TEST_F(Ownership, AMemberTaskBelongsToItsBehaviourAndItsPredicateIsNeverTestedAfter) {
  Owner* o = MakeOwner();
  int seen = 0;
  Task<> t = o->WatchReady(&seen);
  h.Step(2);
  Destroy(o->gameObject());
  h.Step(3);  // the predicate reads `this`: tested after the owner is gone, it reads freed memory
  EXPECT_TRUE(t.IsCanceled());
  EXPECT_EQ(seen, 0);
}

TEST_F(Ownership, ATaskStartedFromABehavioursHookBelongsToItUnlessMadeOwnerless) {
  struct Starter : Behaviour {
    // Shared and captured by value, so the ownerless task can go on testing it after the Starter
    // is freed.
    std::shared_ptr<bool> flag = std::make_shared<bool>(false);
    Task<> owned, free;
    // Static, so there is no `this` to tell whose task it is: the owner can come only from the
    // hook that is running when the task starts.
    static Task<> Wait(std::shared_ptr<bool> f) { co_await WaitUntil([f] { return *f; }); }
    static Task<> WaitFree(Ownerless, std::shared_ptr<bool> f) { co_await WaitUntil([f] { return *f; }); }
    void Start() override {
      owned = Wait(flag);
      free = WaitFree(ownerless, flag);
    }
  };
  auto* s = GameObject::Create("starter")->AddComponent<Starter>();
  h.Step();
  // Copied out now, because s is gone after the next frame.
  auto flag = s->flag;
  Task<> owned = s->owned, free = s->free;
  Destroy(s->gameObject());
  h.Step();
  EXPECT_TRUE(owned.IsCanceled());
  EXPECT_FALSE(free.IsDone());
  *flag = true;
  h.Step(2);
  EXPECT_TRUE(free.IsCompleted());
}

TEST_F(Ownership, AnOwnedListenerIsDroppedWhenItsOwnerDiesAndTheEventLivesOn) {
  Event<int> longLived;
  Signal<> signal;
  Owner* o = MakeOwner();
  int calls = 0;
  longLived.AddListener(o, [o, &calls](int v) {
    o->released.push_back(std::to_string(v));  // captures the owner like `this`
    ++calls;
  });
  signal.Add(o, [o, &calls] {
    o->released.push_back("signal");
    ++calls;
  });
  longLived.Invoke(1);
  signal.Invoke();
  EXPECT_EQ(calls, 2);
  DestroyImmediate(o->gameObject());
  longLived.Invoke(2);
  signal.Invoke();
  EXPECT_EQ(calls, 2);
  // The listeners are removed, not just skipped. The counts are read after another Invoke, so this
  // does not tell whether they went at the destroy or at that call.
  EXPECT_EQ(longLived.listenerCount(), 0u);
  EXPECT_EQ(signal.size(), 0u);
}

TEST_F(Ownership, AThrowingListenerIsLoggedOnceWithItsPlaceAndTheOthersStillRun) {
  Strings ran;
  Event<> e;
  e.AddPersistentListener([&] { ran.push_back("scene"); });
  e.AddListener([&] { ran.push_back("first"); });
  // Keep this line directly above the throwing listener: the log must name the line that adds it.
  const int line = __LINE__ + 1;
  e.AddListener([] { throw std::runtime_error("burnt toast"); });
  e.AddListener([&] { ran.push_back("last"); });
  EXPECT_NO_THROW(e.Invoke());
  EXPECT_EQ(ran, (Strings{"scene", "first", "last"}));
  EXPECT_EQ(h.LogCount("burnt toast"), 1);
  EXPECT_EQ(h.LogCount("[ownership_test.cpp : " + std::to_string(line) + "]"), 1);

  Multicast<int()> pick;
  pick += [] { return 1; };
  // Throws after the first listener has answered, so the 1 must survive as the result.
  pick += []() -> int { throw std::runtime_error("no dish"); };
  std::optional<int> got;
  EXPECT_NO_THROW(got = pick.Invoke());
  EXPECT_EQ(got, 1);  // the last listener that answered
  EXPECT_EQ(h.LogCount("no dish"), 1);
}
