#include <gtest/gtest.h>

#include "engine/testing/harness.h"

using namespace engine;
using Strings = std::vector<std::string>;

namespace {
Strings g_events;

struct Tracker : Behaviour {
  void Awake() override { g_events.push_back("awake " + name() + " in " + gameObject()->scene()->name()); }
  void OnDestroy() override { g_events.push_back("destroy " + name()); }
};

class Scenes : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    SceneManager::RegisterScene("First", 0, [](Scene&) {
      auto* g = GameObject::Create("first");
      g->AddComponent<Tracker>();
    });
    SceneManager::RegisterScene("Second", 1, [](Scene&) { GameObject::Create("second")->AddComponent<Tracker>(); });
    SceneManager::RegisterScene("Extra", 2, [](Scene&) { GameObject::Create("extra")->AddComponent<Tracker>(); });
  }
  void SetUp() override { g_events.clear(); }
  test::Harness h;
};
}  // namespace

TEST_F(Scenes, SingleLoadReplacesScenesAndKeepsPersistentObjects) {
  ASSERT_TRUE(h.LoadScene("First"));
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "First");
  auto* keeper = GameObject::Create("keeper");
  keeper->AddComponent<Tracker>();
  DontDestroyOnLoad(keeper);
  Ref<GameObject> keep(keeper);

  Strings order;
  SceneManager::sceneUnloaded().Add([&](Scene* s) { order.push_back("unloaded " + s->name()); });
  SceneManager::sceneLoaded().Add([&](Scene* s, LoadSceneMode) { order.push_back("loaded " + s->name()); });
  SceneManager::activeSceneChanged().Add([&](Scene*, Scene* n) { order.push_back("active " + n->name()); });
  ASSERT_TRUE(h.LoadScene("Second"));
  EXPECT_EQ(order, (Strings{"unloaded First", "active Second", "loaded Second"}));
  EXPECT_TRUE(keep);
  EXPECT_EQ(GameObject::Find("first"), nullptr);
  EXPECT_NE(GameObject::Find("keeper"), nullptr);
  EXPECT_EQ(FindObjectsOfType<Tracker>().size(), 2u);
  EXPECT_EQ(SceneManager::sceneCount(), 1);
}

TEST_F(Scenes, AsyncLoadIsDoneOnlyAfterActivationAndHonoursAllowSceneActivation) {
  auto op = SceneManager::LoadSceneAsync("First");
  ASSERT_TRUE(op);
  op->allowSceneActivation = false;
  h.Step(3);
  EXPECT_FALSE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_EQ(GameObject::Find("first"), nullptr);
  op->allowSceneActivation = true;
  h.Step();
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(g_events, (Strings{"awake first in First"}));
}

TEST_F(Scenes, AdditiveLoadAndUnload) {
  ASSERT_TRUE(h.LoadScene("First"));
  auto op = SceneManager::LoadSceneAsync("Extra", LoadSceneMode::Additive);
  h.StepUntil([&] { return op->isDone(); });
  EXPECT_EQ(SceneManager::sceneCount(), 2);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "First");
  EXPECT_NE(GameObject::Find("extra"), nullptr);
  auto un = SceneManager::UnloadSceneAsync("Extra");
  ASSERT_TRUE(un);
  h.StepUntil([&] { return un->isDone(); });
  EXPECT_EQ(GameObject::Find("extra"), nullptr);
  EXPECT_EQ(SceneManager::sceneCount(), 1);
}

TEST_F(Scenes, UnknownSceneIsRefusedAndTheCurrentOneStays) {
  ASSERT_TRUE(h.LoadScene("First"));
  EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
  EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
  h.Step();
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "First");
  EXPECT_TRUE(h.LogContains("Nowhere"));
  EXPECT_EQ(SceneManager::GetSceneNameByBuildIndex(1), "Second");
}

TEST_F(Scenes, RoutineAwaitsASceneLoad) {
  struct Loader : Behaviour {
    bool done = false;
    Routine Run() {
      auto op = SceneManager::LoadSceneAsync("Extra", LoadSceneMode::Additive);
      co_await op;
      done = true;
    }
  };
  auto* l = GameObject::Create("loader")->AddComponent<Loader>();
  l->StartCoroutine(l->Run());
  h.Step();
  EXPECT_FALSE(l->done) << "the load activates at the end of the frame, the wait ends on a later one";
  h.Step();
  EXPECT_TRUE(l->done);
}
