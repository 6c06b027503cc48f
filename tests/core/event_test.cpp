/*
 * Pins down how events, signals and delegates treat their listeners: the order of calls, changes
 * made during a dispatch, destroyed targets, equality and return values. Listeners append words to
 * a shared list, and the tests compare that list with the expected sequence after each Invoke.
 */
#include <gtest/gtest.h>

#include "engine/testing/harness.h"

using namespace engine;
using Strings = std::vector<std::string>;

namespace {
// Writes through a pointer to the fixture's list, which has to be set before the first call.
struct Target : Behaviour {
  Strings* out = nullptr;
  void Hit() { out->push_back("member"); }
  void HitInt(int v) { out->push_back("member" + std::to_string(v)); }
};

class Events : public ::testing::Test {
 protected:
  test::Harness h;
  Strings out;
};
}  // namespace

TEST_F(Events, PersistentListenersRunFirstThenCodeListenersInOrderAdded) {
  auto* t = GameObject::Create("t")->AddComponent<Target>();
  t->out = &out;
  Event<> e;
  e.AddListener([&] { out.push_back("code1"); });
  e.AddPersistentListener(t, &Target::Hit);
  e.AddListener([&] { out.push_back("code2"); });
  // Added last but runs second: persistent listeners form a group of their own ahead of the code
  // listeners.
  e.AddPersistentListener([&] { out.push_back("scene2"); });
  e.Invoke();
  EXPECT_EQ(out, (Strings{"member", "scene2", "code1", "code2"}));

  out.clear();
  e.RemoveAllListeners();  // code listeners only
  e.Invoke();
  EXPECT_EQ(out, (Strings{"member", "scene2"}));

  out.clear();
  e = Event<>();  // a fresh event drops both
  e.Invoke();
  EXPECT_TRUE(out.empty());
}

TEST_F(Events, DispatchRunsOnASnapshotAndDeadTargetsAreSkipped) {
  Event<int> e;
  // Declared ahead of the first listener, which captures it by reference and sees the token
  // assigned further down.
  ListenerToken second;
  e.AddListener([&](int v) {
    out.push_back("first" + std::to_string(v));
    e.RemoveListener(second);
    e.AddListener([&](int) { out.push_back("late"); });
  });
  second = e.AddListener([&](int v) { out.push_back("second" + std::to_string(v)); });
  // The first listener removes the second and adds another, yet the second still runs and the new
  // one waits.
  e.Invoke(1);
  EXPECT_EQ(out, (Strings{"first1", "second1"}));
  out.clear();
  // Removing the same token again does no harm. The one "late" comes from the listener added in
  // the first round; the one added now is not yet called.
  e.Invoke(2);
  EXPECT_EQ(out, (Strings{"first2", "late"}));

  auto* t = GameObject::Create("t")->AddComponent<Target>();
  t->out = &out;
  Event<int> f;
  f.AddPersistentListener(t, &Target::HitInt);
  f.AddListener(Bind(t, &Target::HitInt));
  // Both the persistent listener and the bound one now point at a destroyed target, and neither is
  // called.
  DestroyImmediate(t->gameObject());
  out.clear();
  f.Invoke(3);
  EXPECT_TRUE(out.empty());
}

TEST_F(Events, DelegatesMadeAfreshFromTheSamePairAreEqual) {
  auto* t = GameObject::Create("t")->AddComponent<Target>();
  auto* u = GameObject::Create("u")->AddComponent<Target>();
  t->out = u->out = &out;
  // Equality goes by target and method, which lets a listener be removed with a delegate made
  // anew.
  EXPECT_TRUE(Bind(t, &Target::Hit) == Bind(t, &Target::Hit));
  EXPECT_FALSE(Bind(t, &Target::Hit) == Bind(u, &Target::Hit));
  Action lambda = [] {};
  Action copy = lambda;
  EXPECT_TRUE(lambda == copy);
  // Two lambdas written separately are unequal even with the same body; only a copy matches.
  EXPECT_FALSE(lambda == Action([] {}));

  Signal<> s;
  EXPECT_FALSE(s);
  s += Bind(t, &Target::Hit);
  s += Bind(u, &Target::Hit);
  s -= Bind(t, &Target::Hit);
  s.Invoke();
  EXPECT_EQ(out.size(), 1u);
  EXPECT_TRUE(s);
}

TEST_F(Events, ReturningSignalGivesTheLastListenersResult) {
  Multicast<int(int)> m;
  // Without listeners there is no result to give, so the optional is empty.
  EXPECT_FALSE(m.Invoke(1).has_value());
  m.Add([](int v) { return v + 1; });
  m.Add([](int v) { return v * 10; });
  // Each listener gets the original argument: 4 + 1 = 5 is discarded and 4 x 10 = 40 is returned.
  // Chaining them would give 50.
  EXPECT_EQ(m.Invoke(4), 40);
}
