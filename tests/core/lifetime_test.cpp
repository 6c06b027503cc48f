// Destroying objects while their own code runs, objects made while a scene goes away, and who
// owns the work started from listeners. Under AddressSanitizer a fault here is a use after free.
#include <gtest/gtest.h>

#include "engine/testing/harness.h"
#include "recorder.h"

using namespace engine;
using Strings = std::vector<std::string>;

namespace {
// Writes into its owner's memory when it goes away, as a scoped guard would.
struct Touch {
  Strings* owned;
  Strings* order;
  std::string what;
  ~Touch() {
    owned->push_back(what);
    order->push_back(what);
  }
};

Task<> Idle() { co_await WaitForSeconds{100}; }

// A behaviour that destroys itself from its own code: a routine, a listener of its own event
// raised from its Update, or its click handler.
struct SelfDestroyer : Behaviour {
  Strings* order = nullptr;
  Strings released;  // inside the object's memory
  Event<> onClick;
  Event<> onPing;
  bool pingInUpdate = false;

  void Update() override {
    if (pingInUpdate) onPing.Invoke();
  }
  void OnDestroy() override { order->push_back("OnDestroy"); }

  Routine DestroyFromRoutine() {
    Touch t{&released, order, "routine local"};
    co_await WaitNextFrame{};
    DestroyImmediate(gameObject());
    // Still whole until this step returns: a task started now belongs to it.
    Task<> next = Idle();
    released.push_back("after destroy");
    co_await WaitForSeconds{100};
  }
};

enum class From { Routine, OwnedListenerFromUpdate, ClickHandler, SceneWiringFromOutside };

class Lifetimes : public ::testing::Test {
 protected:
  test::Harness h;
  Strings order;
  SelfDestroyer* Make() {
    auto* s = GameObject::Create("self")->AddComponent<SelfDestroyer>();
    s->order = &order;
    return s;
  }
};
}  // namespace

class DestroyWhileRunning : public Lifetimes, public ::testing::WithParamInterface<From> {};

TEST_P(DestroyWhileRunning, IsSafeAndRunsOnDestroyOnce) {
  const From from = GetParam();
  SelfDestroyer* s = Make();
  Ref<GameObject> go = s->gameObject();
  int after = 0;
  switch (from) {
    case From::Routine:
      s->StartCoroutine(s->DestroyFromRoutine());
      break;
    case From::OwnedListenerFromUpdate:
      s->onPing.AddListener(s, [s] { DestroyImmediate(s->gameObject()); });
      // Another listener of the same owner: the event checks it after the owner went.
      s->onPing.AddListener(s, [&after] { ++after; });
      s->pingInUpdate = true;
      break;
    case From::ClickHandler:
      s->onClick.AddListener([s] { DestroyImmediate(s->gameObject()); });
      s->onClick.AddListener([s, &after] {
        s->released.push_back("second listener");
        ++after;
      });
      break;
    case From::SceneWiringFromOutside:
      s->onClick.AddPersistentListener([s] { DestroyImmediate(s->gameObject()); });
      s->onClick.AddListener([&after] { ++after; });
      break;
  }
  h.Step();
  if (from == From::ClickHandler) {
    // What the pointer system does for a click: a guarded call into the clicked object.
    Guard("OnPointerClick", s, [s] { s->onClick.Invoke(); });
  } else if (from == From::SceneWiringFromOutside) {
    s->onClick.Invoke();  // raised by code that is not the object's own
  }
  h.Step(2);
  EXPECT_FALSE(go);
  EXPECT_EQ(std::count(order.begin(), order.end(), "OnDestroy"), 1);
  if (from == From::Routine) EXPECT_EQ(order, (Strings{"OnDestroy", "routine local"}));
  // Listeners of the object that come after the destroying one still see it whole.
  if (from == From::OwnedListenerFromUpdate || from == From::ClickHandler) EXPECT_EQ(after, 1);
  // The event itself went with its object: nothing after it is called.
  if (from == From::SceneWiringFromOutside) EXPECT_EQ(after, 0);
}

namespace {
std::string CaseName(const ::testing::TestParamInfo<From>& i) {
  switch (i.param) {
    case From::Routine: return "OwnRoutine";
    case From::OwnedListenerFromUpdate: return "OwnedListenerRaisedInUpdate";
    case From::ClickHandler: return "ClickHandler";
    case From::SceneWiringFromOutside: return "SceneWiringRaisedFromOutside";
  }
  return "unknown";
}
}  // namespace
INSTANTIATE_TEST_SUITE_P(Lifetimes, DestroyWhileRunning,
                         ::testing::Values(From::Routine, From::OwnedListenerFromUpdate, From::ClickHandler,
                                           From::SceneWiringFromOutside),
                         CaseName);

TEST_F(Lifetimes, ObjectsMadeInASceneUnloadedListenerAreDestroyedWithTheirOnDestroy) {
  SceneManager::RegisterScene("lt_a", -1, [](Scene&) { GameObject::Create("a root"); });
  SceneManager::RegisterScene("lt_b", -1, [](Scene&) { GameObject::Create("b root"); });
  for (bool single : {true, false}) {
    coretest::Journal().clear();
    SceneManager::LoadScene("lt_a");
    h.Step();
    ListenerToken made = SceneManager::sceneUnloaded().Add([](Scene* sc) {
      if (sc->name() != "lt_a") return;
      GameObject::Create("late")->AddComponent<coretest::Recorder>();
    });
    if (single) {
      SceneManager::LoadScene("lt_b");
    } else {
      SceneManager::LoadScene("lt_b", LoadSceneMode::Additive);
      h.Step();
      SceneManager::UnloadSceneAsync("lt_a");  // the active one
    }
    h.Step();
    SceneManager::sceneUnloaded().Remove(made);
    EXPECT_EQ(coretest::Entries("late."), (Strings{"late.Awake", "late.OnEnable", "late.OnDisable", "late.OnDestroy"}))
        << single;
    EXPECT_EQ(GameObject::Find("late"), nullptr);
    ASSERT_NE(SceneManager::GetActiveScene(), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "lt_b");
    h.Step();
  }
}

TEST_F(Lifetimes, ATaskBoundWithOwnedByIsReleasedBeforeItsOwnerIsFreed) {
  SelfDestroyer* s = Make();
  auto work = [](Ownerless, SelfDestroyer* owner, Strings* order) -> Task<> {
    co_await OwnedBy{owner};
    Touch t{&owner->released, order, "task local"};
    co_await WaitForSeconds{100};
  };
  Task<> t = work(ownerless, s, &order);
  h.Step();
  DestroyImmediate(s->gameObject());
  EXPECT_EQ(order, (Strings{"OnDestroy", "task local"}));
  EXPECT_TRUE(t.IsCanceled());
}

TEST_F(Lifetimes, OnDestroyRunsOncePerObjectWhenAChildDestroysItsParent) {
  for (bool immediate : {false, true}) {
    coretest::Journal().clear();
    auto* parent = GameObject::Create("parent")->AddComponent<coretest::Recorder>();
    auto* child = GameObject::Create("child", parent->transform())->AddComponent<coretest::Recorder>();
    auto* grandchild = GameObject::Create("grandchild", child->transform())->AddComponent<coretest::Recorder>();
    Ref<GameObject> p = parent->gameObject();
    child->onDestroy = [p](coretest::Recorder&) { DestroyImmediate(p.get()); };
    grandchild->onDestroy = [p](coretest::Recorder&) { DestroyImmediate(p.get()); };
    h.Step();
    if (immediate) {
      DestroyImmediate(child->gameObject());
    } else {
      Destroy(child->gameObject());
      h.Step();
    }
    EXPECT_FALSE(p) << immediate;
    for (const char* who : {"parent.", "child.", "grandchild."}) {
      auto e = coretest::Entries(who);
      EXPECT_EQ(std::count(e.begin(), e.end(), std::string(who) + "OnDestroy"), 1) << who << immediate;
      EXPECT_EQ(std::count(e.begin(), e.end(), std::string(who) + "OnDisable"), 1) << who << immediate;
    }
  }
}

TEST_F(Lifetimes, ATaskStartedInAnOwnerlessListenerBelongsToWhoeverRaisedTheEvent) {
  static Event<> shared;
  shared = Event<>{};
  Task<> started;
  shared.AddListener([&started] { started = Idle(); });
  SelfDestroyer* s = Make();
  s->onPing.AddListener([] { shared.Invoke(); });
  s->pingInUpdate = true;
  h.Step();
  s->pingInUpdate = false;
  ASSERT_TRUE(started.valid());
  EXPECT_FALSE(started.IsDone());
  Destroy(s->gameObject());
  h.Step();
  EXPECT_TRUE(started.IsCanceled());
  shared = Event<>{};
}

TEST_F(Lifetimes, DeadSceneWiringIsDroppedFromItsEvent) {
  Event<> e;
  SelfDestroyer* s = Make();
  int calls = 0;
  e.AddPersistentListener<SelfDestroyer>(s, std::function<void(SelfDestroyer&)>([&calls](SelfDestroyer&) { ++calls; }));
  e.AddPersistentListener([&calls] { ++calls; });
  e.Invoke();
  EXPECT_EQ(calls, 2);
  DestroyImmediate(s->gameObject());
  e.Invoke();
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(e.GetPersistentEventCount(), 1);
}

TEST(RunLocal, IsMadeOncePerRunAndDroppedWhenTheRunEnds) {
  static const char key = 0;
  int made = 0;
  auto make = [&made] { return std::make_shared<int>(++made); };
  std::weak_ptr<int> first;
  {
    test::Harness h;
    auto a = Runtime::Get().Local<int>(&key, make);
    EXPECT_EQ(Runtime::Get().Local<int>(&key, make), a);
    first = a;
  }
  EXPECT_TRUE(first.expired());
  test::Harness h;
  EXPECT_EQ(*Runtime::Get().Local<int>(&key, make), 2);
}
