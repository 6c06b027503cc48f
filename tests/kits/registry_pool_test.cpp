/*
 * Exercises a registry that finds one live behaviour by its run-time type, and a pool that
 * recycles elements through callbacks for making, getting, releasing and destroying. The
 * behaviours register themselves as they awake, so the order in which they are added decides which
 * one is kept. The pool tests count or record the callbacks to pin their order and the idle and
 * active totals.
 */
#include <gtest/gtest.h>

#include "engine/kits/pool.h"
#include "engine/kits/service_registry.h"
#include "engine/testing/harness.h"

using namespace engine;

namespace game_test {
// Registers through a PopUp pointer, so the registry can only learn the derived type at run time.
// The result is kept because Awake cannot return it to the test.
struct PopUp : Behaviour {
  void Awake() override { registered = ServiceRegistry::Register(this); }
  bool registered = false;
};
struct SettingsPopUp : PopUp {};
struct DialogBoxPopUp : PopUp {};
}  // namespace game_test

using game_test::DialogBoxPopUp;
using game_test::PopUp;
using game_test::SettingsPopUp;

TEST(ServiceRegistry, KeyedByRunTimeTypeFirstLiveOneWins) {
  test::Harness h;
  auto* settings = GameObject::Create("settings")->AddComponent<SettingsPopUp>();
  auto* dialog = GameObject::Create("dialog")->AddComponent<DialogBoxPopUp>();
  EXPECT_TRUE(settings->registered);
  EXPECT_TRUE(dialog->registered);
  EXPECT_EQ(ServiceRegistry::Get<SettingsPopUp>(), settings);
  EXPECT_EQ(ServiceRegistry::Get<DialogBoxPopUp>(), dialog);

  EXPECT_EQ(ServiceRegistry::Get<PopUp>(), nullptr);  // nothing registered under the base
  EXPECT_TRUE(h.LogContains("no service of type game_test::PopUp is registered"));

  auto* second = GameObject::Create("settings 2")->AddComponent<SettingsPopUp>();
  EXPECT_FALSE(second->registered);
  EXPECT_TRUE(h.LogContains("a service of type game_test::SettingsPopUp is already registered"));
  EXPECT_EQ(ServiceRegistry::Get<SettingsPopUp>(), settings);

  DestroyImmediate(settings->gameObject());
  // Get logs when it finds nothing. Emptying the log first lets the next lines prove that TryGet
  // stays silent.
  h.ClearLog();
  EXPECT_EQ(ServiceRegistry::TryGet<SettingsPopUp>(), nullptr);
  EXPECT_TRUE(h.logLines().empty());
  // The refused component was not queued: it has to register again itself once the first one is
  // dead.
  EXPECT_TRUE(ServiceRegistry::Register(second));  // the dead entry is replaced
  EXPECT_EQ(ServiceRegistry::Get<SettingsPopUp>(), second);
}

TEST(ServiceRegistry, LivesForOneRun) {
  {
    // The inner scope ends the first harness before the second one starts; the entry must not
    // carry over although the type is the same.
    test::Harness h;
    GameObject::Create("settings")->AddComponent<SettingsPopUp>();
    EXPECT_NE(ServiceRegistry::TryGet<SettingsPopUp>(), nullptr);
  }
  test::Harness h;
  EXPECT_EQ(ServiceRegistry::TryGet<SettingsPopUp>(), nullptr);
}

TEST(Pool, ReusesReleasedElementsAndDestroysPastTheMaximum) {
  test::Harness h;
  int made = 0;
  std::vector<std::string> journal;
  Pool<int> pool([&] { return ++made; }, [&](int& e) { journal.push_back("get " + std::to_string(e)); },
                 [&](int& e) { journal.push_back("release " + std::to_string(e)); },
                 [&](int& e) { journal.push_back("destroy " + std::to_string(e)); }, true, 10, 2);
  // The declarators run left to right, so a, b and c are 1, 2 and 3, the numbers seen in the
  // journal.
  int a = pool.Get(), b = pool.Get(), c = pool.Get();
  EXPECT_EQ(made, 3);
  EXPECT_EQ(pool.CountAll(), 3);
  EXPECT_EQ(pool.CountActive(), 3);
  EXPECT_TRUE(pool.Release(a));
  EXPECT_TRUE(pool.Release(b));
  EXPECT_TRUE(pool.Release(c));  // the third idle one is past the maximum of 2
  EXPECT_EQ(pool.CountInactive(), 2);
  // CountAll covers active and idle elements, so destroying the surplus one lowers it from 3 to 2.
  EXPECT_EQ(pool.CountAll(), 2);
  EXPECT_EQ(pool.Get(), b);  // last released first
  EXPECT_EQ(made, 3);
  EXPECT_EQ(journal, (std::vector<std::string>{"get 1", "get 2", "get 3", "release 1", "release 2", "release 3",
                                               "destroy 3", "get 2"}));
  // Only element 1 is idle here, since 2 was just taken out. Clear destroys the idle one and
  // leaves the other counted.
  pool.Clear();
  EXPECT_EQ(journal.back(), "destroy 1");
  EXPECT_EQ(pool.CountInactive(), 0);
  EXPECT_EQ(pool.CountAll(), 1);  // the one still out
}

TEST(Pool, TheCollectionCheckGuardsDoubleRelease) {
  test::Harness h;
  int releases = 0;
  Pool<int> checked([n = 0]() mutable { return ++n; }, {}, [&](int&) { ++releases; });
  int a = checked.Get();
  EXPECT_TRUE(checked.Release(a));
  // A refused release returns false and does not run the release callback, so the counter stays at
  // 1.
  EXPECT_FALSE(checked.Release(a));
  EXPECT_EQ(releases, 1);
  EXPECT_EQ(checked.CountInactive(), 1);
  EXPECT_TRUE(h.LogContains("already been released to the pool"));
  EXPECT_EQ(checked.Get(), a);
  // Had the second release been stored, this would be 1 again; a 2 means the pool had run dry and
  // made a new element.
  EXPECT_EQ(checked.Get(), 2);  // not handed out twice

  // The last argument turns the check off, so one element made ends up as two idle entries.
  Pool<int> unchecked([n = 0]() mutable { return ++n; }, {}, {}, {}, false);
  int b = unchecked.Get();
  unchecked.Release(b);
  EXPECT_TRUE(unchecked.Release(b));  // without the check the caller owns the mistake
  EXPECT_EQ(unchecked.CountInactive(), 2);
}

TEST(Pool, PooledObjectsDestroyedWhileIdleAreSkipped) {
  test::Harness h;
  GameObject* parent = GameObject::Create("feedback");
  int made = 0;
  Pool<Ref<GameObject>> pool(
      [&] {
        auto* g = GameObject::Create("tap " + std::to_string(++made));
        g->transform()->SetParent(parent->transform());
        return Ref<GameObject>(g);
      },
      [](Ref<GameObject>& g) { g->SetActive(true); }, [](Ref<GameObject>& g) { g->SetActive(false); },
      [](Ref<GameObject>& g) {
        // The reference tests false once its object is gone, so an object that died elsewhere is
        // not destroyed again.
        if (g) Destroy(g.get());
      },
      true, 10, 10000);
  Ref<GameObject> a = pool.Get(), b = pool.Get();
  pool.Release(a);
  pool.Release(b);
  EXPECT_FALSE(a->activeSelf());
  // b was released last and would be handed out first. Get must pass over the dead entry, return
  // a, and drop b from CountAll.
  DestroyImmediate(b.get());
  Ref<GameObject> c = pool.Get();
  EXPECT_EQ(c, a);
  EXPECT_TRUE(c->activeSelf());
  EXPECT_EQ(pool.CountAll(), 1);
}
