/*
 * Checks that a persistent singleton keeps its first instance across scene loads, removes later
 * ones and creates one on request. Each test has its own harness, so the second starts with no
 * instance.
 */
#include <gtest/gtest.h>

#include "engine/testing/harness.h"

using namespace engine;

namespace game::Demo {
struct Keeper : PersistentSingleton<Keeper> {
  int wakes = 0;
  void Awake() override {
    PersistentSingleton::Awake();
    // The base Awake decides whether this is a duplicate, so it has to run first; the early return
    // keeps a duplicate from doing its own setup.
    if (IsDuplicate()) return;
    ++wakes;
  }
};
}  // namespace game::Demo

using game::Demo::Keeper;

TEST(PersistentSingleton, FirstWinsSurvivesScenesAndDuplicatesDestroyThemselves) {
  SceneManager::RegisterScene("SingletonScene", 50, [](Scene&) { GameObject::Create("k")->AddComponent<Keeper>(); });
  test::Harness h;
  ASSERT_TRUE(h.LoadScene("SingletonScene"));
  Keeper* first = Keeper::InstanceIfExists();
  ASSERT_NE(first, nullptr);
  Ref<Keeper> ref(first);
  ASSERT_TRUE(h.LoadScene("SingletonScene"));  // brings a duplicate, destroyed at the frame's end
  h.Step();
  EXPECT_TRUE(ref);
  EXPECT_EQ(Keeper::Instance(), first);
  EXPECT_EQ(FindObjectsOfType<Keeper>().size(), 1u);
  EXPECT_EQ(first->wakes, 1);
}

TEST(PersistentSingleton, AskingCreatesOneNamedAfterTheType) {
  test::Harness h;
  EXPECT_EQ(Keeper::InstanceIfExists(), nullptr);
  Keeper* k = Keeper::Instance();
  ASSERT_NE(k, nullptr);
  // The name keeps the inner namespace and drops the outer `game`.
  EXPECT_EQ(k->name(), "Demo.Keeper");
  EXPECT_EQ(Keeper::Instance(), k);
  EXPECT_EQ(k->gameObject()->scene()->name(), "DontDestroyOnLoad");
}
