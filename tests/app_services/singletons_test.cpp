/*
 * Pins down how two kinds of singleton choose their current instance. The scene kind takes
 * whichever copy woke last and can end up with none, while the persistent kind creates itself on
 * first read and keeps that first copy. Each test builds a harness and then compares Instance()
 * after objects or scenes come and go.
 */
#include <gtest/gtest.h>

#include "common/PersistentSingletonBehaviour.h"
#include "common/SingletonBehaviour.h"
#include "engine/testing/harness.h"

using namespace engine;

namespace game::Demo {
// The id tells which scene's copy is current, because both scenes create the same type.
struct Handler : Orbly::GameUtils::SingletonBehaviour<Handler> {
  int id = 0;
};
struct Self : Orbly::GameUtils::PersistentSingletonBehaviour<Self> {};
}  // namespace game::Demo

using game::Demo::Handler;
using game::Demo::Self;

TEST(SceneSingleton, LastToWakeWinsAndOnlyTheCurrentOneClearsTheSlot) {
  test::Harness h;
  auto* a = GameObject::Create("a")->AddComponent<Handler>();
  auto* b = GameObject::Create("b")->AddComponent<Handler>();
  EXPECT_EQ(Handler::Instance(), b);
  EXPECT_EQ(a->Transform(), a->transform());
  // The older copy going away leaves the live instance alone.
  DestroyImmediate(a->gameObject());
  EXPECT_EQ(Handler::Instance(), b);
  DestroyImmediate(b->gameObject());
  EXPECT_EQ(Handler::Instance(), nullptr);
}

TEST(SceneSingleton, AnAdditiveSceneReplacesTheInstanceAndItsUnloadLeavesNone) {
  SceneManager::RegisterScene("HandlerBase", 60, [](Scene&) { GameObject::Create("base")->AddComponent<Handler>()->id = 1; });
  SceneManager::RegisterScene("HandlerExtra", 61, [](Scene&) { GameObject::Create("extra")->AddComponent<Handler>()->id = 2; });
  test::Harness h;
  ASSERT_TRUE(h.LoadScene("HandlerBase"));
  EXPECT_EQ(Handler::Instance()->id, 1);
  auto op = SceneManager::LoadSceneAsync("HandlerExtra", LoadSceneMode::Additive);
  h.StepUntil([&] { return op->isDone(); });
  EXPECT_EQ(Handler::Instance()->id, 2);
  // The unloaded scene holds the copy with id 2, which owns the slot. The slot becomes null and
  // does not fall back to the base copy, although that object is still alive.
  auto un = SceneManager::UnloadSceneAsync("HandlerExtra");
  h.StepUntil([&] { return un->isDone(); });
  EXPECT_EQ(Handler::Instance(), nullptr);
  EXPECT_NE(GameObject::Find("base"), nullptr) << "the first instance still exists";
  // A reload of the base scene makes a fresh instance.
  ASSERT_TRUE(h.LoadScene("HandlerBase"));
  ASSERT_NE(Handler::Instance(), nullptr);
  EXPECT_EQ(Handler::Instance()->id, 1);
}

TEST(PersistentSingletonBehaviour, ReadingCreatesExactlyOneAndADuplicateDestroysItself) {
  test::Harness h;
  Self* s = Self::Instance();
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(h.LogContains("Creating singleton instance of Demo.Self"));
  EXPECT_EQ(Self::Instance(), s);
  EXPECT_EQ(h.LogCount("Creating singleton instance"), 1);
  auto* dup = GameObject::Create("dup")->AddComponent<Self>();
  EXPECT_TRUE(dup->IsDuplicate());
  // The duplicate knows its state right after being added, but the count is taken a frame later,
  // when its removal has gone through.
  h.Step();
  EXPECT_EQ(FindObjectsOfType<Self>().size(), 1u);
  EXPECT_EQ(Self::Instance(), s);
}
