/*
 * Fixes the order in which objects wake, start, update and die, along with component look-up,
 * named messages and instantiation. Recorder components write their callbacks to a shared journal,
 * and the tests compare it with the expected sequence after creating, activating or destroying
 * objects and stepping the harness. Waking happens at once on creation or activation, Start waits
 * for a frame, and ordinary destruction waits for the end of one.
 */
#include <gtest/gtest.h>

#include "engine/testing/harness.h"
#include "recorder.h"

using namespace engine;
using coretest::Entries;
using coretest::Journal;
using coretest::Recorder;
using Strings = std::vector<std::string>;

class Lifecycle : public ::testing::Test {
 protected:
  // The journal is shared between tests, so entries left by an earlier one have to go first.
  void SetUp() override { Journal().clear(); }
  test::Harness h;
};

TEST_F(Lifecycle, AwakeAndEnableRunInsideAddComponentStartBeforeFirstUpdate) {
  auto* go = GameObject::Create("a");
  go->AddComponent<Recorder>();
  // No frame has run yet, so these two entries come from AddComponent itself.
  EXPECT_EQ(Journal(), (Strings{"a.Awake", "a.OnEnable"}));
  h.Step();
  EXPECT_EQ(Journal(), (Strings{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(Lifecycle, InactiveObjectWakesAtFirstActivation) {
  auto* go = GameObject::Create("a");
  go->SetActive(false);
  // Adding to an inactive object leaves the component asleep; the empty journal after a full step
  // shows that it did not update either.
  auto* r = go->AddComponent<Recorder>();
  h.Step();
  EXPECT_TRUE(Journal().empty());
  go->SetActive(true);
  EXPECT_EQ(Journal(), (Strings{"a.Awake", "a.OnEnable"}));
  h.Step();
  EXPECT_EQ(r->updates, 1);
}

TEST_F(Lifecycle, ActivationCascadesThroughChildrenButStopsAtInactiveOnes) {
  auto* root = GameObject::Create("root");
  auto* mid = GameObject::Create("mid", root->transform());
  auto* leaf = GameObject::Create("leaf", mid->transform());
  auto* off = GameObject::Create("off", root->transform());
  // Inactive in its own right, so neither switch of the root reaches it and it is absent from both
  // lists.
  off->SetActive(false);
  for (auto* g : {root, mid, leaf, off}) g->AddComponent<Recorder>();
  // Drops the entries from waking, leaving just those caused by the switch.
  Journal().clear();
  root->SetActive(false);
  EXPECT_EQ(Entries(), (Strings{"root.OnDisable", "mid.OnDisable", "leaf.OnDisable"}));
  // The leaf is off because of its ancestor, while its own flag stays on. That flag is what brings
  // it back when the root returns.
  EXPECT_FALSE(leaf->activeInHierarchy());
  EXPECT_TRUE(leaf->activeSelf());
  Journal().clear();
  root->SetActive(true);
  EXPECT_EQ(Entries(), (Strings{"root.OnEnable", "mid.OnEnable", "leaf.OnEnable"}));
}

TEST_F(Lifecycle, DisabledBehaviourWakesButNeitherEnablesNorStartsUntilEnabled) {
  auto* go = GameObject::Create("a");
  Recorder* r;
  {
    // Holds back waking until the scope closes, so the component is already disabled when it
    // wakes. Without it, OnEnable would have run inside AddComponent.
    BuildScope scope;
    r = go->AddComponent<Recorder>();
    r->set_enabled(false);
  }
  EXPECT_EQ(Journal(), (Strings{"a.Awake"}));
  h.Step(3);
  EXPECT_EQ(r->updates, 0);
  // Start was held back as well, and it runs on the next frame without a second Awake.
  r->set_enabled(true);
  h.Step();
  EXPECT_EQ(Journal(), (Strings{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(Lifecycle, BuildScopeSetsFieldsBeforeWakeInCreationOrder) {
  int seenInAwake = -1;
  {
    BuildScope scope;
    auto* a = GameObject::Create("a")->AddComponent<Recorder>();
    auto* b = GameObject::Create("b")->AddComponent<Recorder>();
    // Even a hook assigned after AddComponent is in place in time, and it sees the 42 written
    // below.
    b->onAwake = [&](Recorder& self) { seenInAwake = self.updates; };
    b->updates = 42;  // a field set by the builder after AddComponent
    a->updates = 0;
    EXPECT_TRUE(Journal().empty());
  }
  EXPECT_EQ(seenInAwake, 42);
  // Each component wakes and enables before the next one wakes; the scope does not run all the
  // Awakes first.
  EXPECT_EQ(Journal(), (Strings{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
}

TEST_F(Lifecycle, UpdateRunsInCreationOrderAndObjectsMadeDuringUpdateStartNextFrame) {
  auto* a = GameObject::Create("a")->AddComponent<Recorder>();
  GameObject::Create("b")->AddComponent<Recorder>();
  Recorder* spawned = nullptr;
  a->onUpdate = [&](Recorder&) {
    // The guard creates c once, although the hook runs on both frames.
    if (!spawned) spawned = GameObject::Create("c")->AddComponent<Recorder>();
  };
  h.Step();
  // c wakes in the middle of a's Update, before b's, but gets no Start, Update or LateUpdate in
  // this frame.
  EXPECT_EQ(Entries(""),
            (Strings{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "a.Start", "b.Start", "a.Update", "c.Awake",
                     "c.OnEnable", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
  Journal().clear();
  h.Step();
  // The newcomer's Start comes before any Update of the frame, and its own Update then follows
  // those of the older objects.
  EXPECT_EQ(Entries(""), (Strings{"c.Start", "a.Update", "b.Update", "c.Update", "a.LateUpdate", "b.LateUpdate",
                                  "c.LateUpdate"}));
}

TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrame) {
  auto* go = GameObject::Create("a");
  auto* r = go->AddComponent<Recorder>();
  // A Ref tests false once its object is destroyed, which makes it usable here after the raw
  // pointers have gone stale.
  Ref<GameObject> ref(go);
  Ref<Recorder> rref(r);
  auto* child = GameObject::Create("child", go->transform());
  Ref<GameObject> childRef(child);
  r->onUpdate = [&](Recorder& self) {
    Destroy(self.gameObject());
    // Still alive, findable and counted until the frame ends.
    EXPECT_TRUE(ref);
    EXPECT_EQ(GameObject::Find("a"), go);
    EXPECT_EQ(go->transform()->childCount(), 1);
  };
  h.Step();
  EXPECT_FALSE(ref);
  EXPECT_FALSE(rref);
  EXPECT_FALSE(childRef);
  // LateUpdate still ran, because Destroy was called in Update and the object lived until the
  // frame ended.
  EXPECT_EQ(Entries("a.L"), (Strings{"a.LateUpdate"}));
  auto tail = Entries("a.On");
  EXPECT_EQ(tail.back(), "a.OnDestroy");
}

TEST_F(Lifecycle, DestroyImmediateAndTimedDestroy) {
  auto* a = GameObject::Create("a");
  a->AddComponent<Recorder>();
  Ref<GameObject> ra(a);
  // No step is needed: the reference is dead and both callbacks have run by the time the call
  // returns.
  DestroyImmediate(a);
  EXPECT_FALSE(ra);
  EXPECT_EQ(Entries("a.OnD"), (Strings{"a.OnDisable", "a.OnDestroy"}));

  auto* b = GameObject::Create("b");
  Ref<GameObject> rb(b);
  Destroy(b, 0.5f);
  Destroy(b, 0.5f);  // repeat-tolerant
  // 0.4 s is short of the 0.5 s delay; the further 0.2 s passes it.
  h.Advance(0.4);
  EXPECT_TRUE(rb);
  h.Advance(0.2);
  EXPECT_FALSE(rb);
}

TEST_F(Lifecycle, ObjectsCreatedAndDestroyedInsideCallbacks) {
  auto* a = GameObject::Create("a")->AddComponent<Recorder>();
  Ref<GameObject> made;
  a->onStart = [&](Recorder&) {
    auto* g = GameObject::Create("tmp");
    g->AddComponent<Recorder>()->onAwake = nullptr;
    made = g;
    // Destroyed in the callback that made it, so it wakes and is torn down without a Start, as the
    // last check shows.
    Destroy(g);
  };
  auto* doomed = GameObject::Create("doomed")->AddComponent<Recorder>();
  doomed->onDestroy = [&](Recorder&) {
    // Destroying more from OnDestroy happens in the same pass.
    Destroy(GameObject::Find("victim"));
  };
  // Held by a Ref, since the object is destroyed from inside another object's OnDestroy.
  Ref<GameObject> victim(GameObject::Create("victim"));
  h.Step();
  EXPECT_FALSE(made);
  Destroy(doomed->gameObject());
  // One step has to clear both objects; a victim put off to the next frame would still be alive
  // below.
  h.Step();
  EXPECT_FALSE(victim);
  EXPECT_EQ(Entries("tmp."), (Strings{"tmp.Awake", "tmp.OnEnable", "tmp.OnDisable", "tmp.OnDestroy"}));
}

TEST_F(Lifecycle, DestroyingAComponentLeavesTheObject) {
  auto* go = GameObject::Create("a");
  auto* r = go->AddComponent<Recorder>();
  Ref<Recorder> rr(r);
  Destroy(r);
  // Destroying a component is deferred too, so it is still alive until the step.
  EXPECT_TRUE(rr);
  h.Step();
  EXPECT_FALSE(rr);
  EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
  // The one component left is the Transform.
  EXPECT_EQ(go->componentCount(), 1);
}

TEST_F(Lifecycle, ThrowingUpdateIsLoggedAndTheFrameGoesOn) {
  auto* a = GameObject::Create("a")->AddComponent<Recorder>();
  auto* b = GameObject::Create("b")->AddComponent<Recorder>();
  a->onUpdate = [](Recorder&) { throw std::runtime_error("boom"); };
  h.Step(2);
  EXPECT_EQ(b->updates, 2);
  // A throw does not disable the component: it is called again on the second frame, and each throw
  // is logged.
  EXPECT_EQ(a->updates, 2);
  EXPECT_EQ(h.LogCount("boom"), 2);
  EXPECT_TRUE(h.LogContains("Exception in Update of coretest::Recorder on 'a'"));
}

TEST_F(Lifecycle, FixedUpdateRunsAtTheFixedStep) {
  auto* r = GameObject::Create("a")->AddComponent<Recorder>();
  h.Advance(1.0);
  // A fixed step of 0.02 s gives 50 calls in one second; the margin of one covers a step that
  // falls on the boundary.
  EXPECT_NEAR(r->fixedUpdates, 50, 1);
  // At scale 0 scaled time stands still, so frames go by without a fixed step coming due.
  Time::set_timeScale(0);
  int before = r->fixedUpdates;
  h.Advance(1.0);
  EXPECT_EQ(r->fixedUpdates, before);
}

struct Plain : Component {};
// Overrides Update alone; Derived below adds nothing, so it shows whether look-ups and updates
// reach inherited behaviour.
struct OnlyUpdate : Behaviour {
  int n = 0;
  void Update() override { ++n; }
};
struct Derived : OnlyUpdate {};

TEST_F(Lifecycle, LookupsByTypeInterfaceAndHierarchy) {
  auto* root = GameObject::Create("root");
  auto* child = GameObject::Create("child", root->transform());
  auto* hidden = GameObject::Create("hidden", child->transform());
  hidden->SetActive(false);
  auto* d = hidden->AddComponent<Derived>();
  child->AddComponent<Plain>();
  // Inactive objects are left out unless the flag asks for them, and the Derived sits on one.
  EXPECT_EQ(root->GetComponentInChildren<OnlyUpdate>(), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<OnlyUpdate>(true), d);
  EXPECT_EQ(hidden->GetComponentInParent<Plain>(true), child->GetComponent<Plain>());
  EXPECT_EQ(root->GetComponentsInChildren<Component>(true).size(), 5u);  // 3 transforms + 2
  EXPECT_EQ(FindObjectsOfType<OnlyUpdate>().size(), 0u);
  EXPECT_EQ(FindObjectsOfType<OnlyUpdate>(true).size(), 1u);
  // A path look-up from a transform reaches the inactive object, while the search by name through
  // GameObject::Find two lines on does not.
  EXPECT_EQ(root->transform()->Find("child/hidden"), hidden->transform());
  EXPECT_EQ(GameObject::Find("root/child"), child);
  EXPECT_EQ(GameObject::Find("hidden"), nullptr);
  child->set_tag("Sticker");
  EXPECT_EQ(GameObject::FindWithTag("Sticker"), child);
}

// Two interfaces behind one component: a look-up must land on the right part of it.
struct IFirst {
  virtual ~IFirst() = default;
  virtual int First() const { return 1; }
};
struct ISecond {
  virtual ~ISecond() = default;
  virtual int Second() const = 0;
};
// Each interface is a separate base at its own address within the object, so a look-up has to
// return an adjusted pointer and not the component's own address.
struct Both : Behaviour, IFirst, ISecond {
  int Second() const override { return 2; }
};
struct OnlySecond : Component, ISecond {
  int Second() const override { return 3; }
};

TEST_F(Lifecycle, LookupsStayRightAfterTheyWereCachedAsComponentsComeAndGo) {
  auto* go = GameObject::Create("a");
  // An empty answer may be remembered as well, so adding a component afterwards must make it
  // invalid.
  EXPECT_EQ(go->GetComponent<ISecond>(), nullptr);  // seen once with nothing there
  auto* both = go->AddComponent<Both>();
  // The cast yields the address of the ISecond part, which is the pointer the look-up has to
  // match.
  ASSERT_EQ(go->GetComponent<ISecond>(), static_cast<ISecond*>(both));
  EXPECT_EQ(go->GetComponent<ISecond>()->Second(), 2);
  EXPECT_EQ(go->GetComponent<IFirst>()->First(), 1);
  EXPECT_EQ(go->GetComponent<Behaviour>(), both);
  EXPECT_EQ(go->GetComponent<OnlyUpdate>(), nullptr);

  // The same interface on another concrete type, found after the first was cached.
  auto* other = GameObject::Create("b")->AddComponent<OnlySecond>();
  // Here ISecond lies in a different class, so an offset remembered for Both must not be reused
  // for this one.
  EXPECT_EQ(other->GetComponent<ISecond>()->Second(), 3);
  EXPECT_EQ(other->GetComponent<IFirst>(), nullptr);

  // Filled with three nulls in advance: a size of 2 afterwards proves that the call replaces the
  // contents and does not append.
  std::vector<ISecond*> buffer{nullptr, nullptr, nullptr};
  go->AddComponent<OnlySecond>();
  go->GetComponents<ISecond>(buffer);
  ASSERT_EQ(buffer.size(), 2u);
  EXPECT_EQ(buffer[0]->Second(), 2);
  EXPECT_EQ(buffer[1]->Second(), 3);

  // Removed after a cached look-up: gone from the next one, the rest still found.
  DestroyImmediate(both);
  EXPECT_EQ(go->GetComponent<IFirst>(), nullptr);
  ASSERT_NE(go->GetComponent<ISecond>(), nullptr);
  // With Both gone, the interface now resolves to the OnlySecond added later.
  EXPECT_EQ(go->GetComponent<ISecond>()->Second(), 3);
  std::vector<Component*> all;
  go->GetComponentsInChildren<Component>(all);
  EXPECT_EQ(all.size(), 2u);  // the Transform and OnlySecond
}

TEST_F(Lifecycle, DestroyDuringIterationOfLookedUpComponents) {
  auto* root = GameObject::Create("root");
  for (int i = 0; i < 4; ++i) GameObject::Create("c", root->transform())->AddComponent<Derived>();
  std::vector<OnlyUpdate*> found;
  root->GetComponentsInChildren<OnlyUpdate>(found);
  ASSERT_EQ(found.size(), 4u);
  for (auto* c : found) Destroy(c->gameObject());  // deferred: the list stays valid
  // The objects still count until the frame ends, so a fresh look-up finds the same four.
  EXPECT_EQ(root->GetComponentsInChildren<OnlyUpdate>().size(), 4u);
  h.Step();
  root->GetComponentsInChildren<OnlyUpdate>(found);
  EXPECT_TRUE(found.empty());
  EXPECT_EQ(root->transform()->childCount(), 0);
}

TEST_F(Lifecycle, InheritedUpdateIsCalled) {
  // Derived has no Update of its own; three frames must reach the one it inherits.
  auto* d = GameObject::Create("a")->AddComponent<Derived>();
  h.Step(3);
  EXPECT_EQ(d->n, 3);
}

TEST_F(Lifecycle, NamedMessagesReachEveryComponentThatAnswers) {
  struct A : Behaviour {
    std::vector<std::string>* out;
    // AddComponent passes its extra arguments on to this constructor, and the names a component
    // answers to are registered here.
    explicit A(std::vector<std::string>* o) : out(o) {
      RegisterMessage("Ping", &A::Ping);
      RegisterMessage("Count", &A::Count);
    }
    void Ping() { out->push_back("ping"); }
    void Count(int n) { out->push_back("count" + std::to_string(n)); }
  };
  std::vector<std::string> out;
  auto* go = GameObject::Create("a");
  go->AddComponent<A>(&out);
  go->AddComponent<A>(&out);
  go->SendMessage("Ping");
  go->SendMessage("Count", MessageArgs::Int(3));
  go->SendMessage("Nobody");
  // Sent twice but logged once, so a missing receiver is not reported again for the same name.
  go->SendMessage("Nobody");
  EXPECT_EQ(out, (Strings{"ping", "ping", "count3", "count3"}));
  EXPECT_EQ(h.LogCount("SendMessage Nobody has no receiver"), 1);
}

TEST_F(Lifecycle, InstantiateNamesTheCopyAndWakesItBeforeReturning) {
  Prefab p("Coin", [] {
    auto* g = GameObject::Create("Coin");
    g->AddComponent<Recorder>();
    GameObject::Create("Shine", g->transform())->AddComponent<Recorder>();
    return g;
  });
  auto* parent = GameObject::Create("parent");
  // Moves the parent off the origin to show that the given position is in world space: a local (1,
  // 2, 0) would end up at x = 11.
  parent->transform()->set_position({10, 0, 0});
  GameObject* copy = Instantiate(p, {1, 2, 0}, Quat::identity(), parent->transform());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "Coin(Clone)");
  EXPECT_EQ(copy->transform()->parent(), parent->transform());
  EXPECT_EQ(copy->transform()->position(), Vector3(1, 2, 0));
  // The journal already holds the name with the suffix, so the copy is renamed before it wakes.
  // The child keeps its plain name.
  EXPECT_EQ(Entries(), (Strings{"Coin(Clone).Awake", "Coin(Clone).OnEnable", "Shine.Awake", "Shine.OnEnable"}));
  GameObject* second = Instantiate(p);
  EXPECT_NE(second, copy);
  // An empty prefab yields null and a log entry instead of an exception.
  EXPECT_EQ(Instantiate(Prefab()), nullptr);
  EXPECT_TRUE(h.LogContains("Instantiate"));
}

TEST_F(Lifecycle, AnObjectWokenLateUpdatesInCreationOrderEvenBesideADeadEntry) {
  auto* x = GameObject::Create("x");
  x->SetActive(false);
  x->AddComponent<Recorder>();  // created first, wakes last
  GameObject::Create("y")->AddComponent<Recorder>();
  auto* z = GameObject::Create("z")->AddComponent<Recorder>();
  auto* w = GameObject::Create("w")->AddComponent<Recorder>();
  // x is activated in the middle of the destruction pass, so it joins the update order while
  // entries of destroyed objects may still be in it.
  w->onDestroy = [x](Recorder&) { x->SetActive(true); };  // after z is gone
  h.Step();
  Destroy(z->gameObject());
  Destroy(w->gameObject());
  h.Step();
  // Only the frame after the destruction counts, once the order has settled.
  Journal().clear();
  h.Step();
  Strings updates;
  for (auto& e : Journal())
    if (e.ends_with(".Update")) updates.push_back(e);
  // x was created before y, and that decides the order although it woke last.
  EXPECT_EQ(updates, (Strings{"x.Update", "y.Update"}));
}
