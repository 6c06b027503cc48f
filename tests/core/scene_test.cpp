/*
 * Loads, unloads and builds scenes through SceneManager and checks the order of events, the
 * progress values and which objects survive. Scene builders create objects holding a Tracker,
 * which writes its wake and destroy calls to g_events, so comparing that list shows both what
 * happened and in what order. Asynchronous loads move on only as the harness steps frames. Tests
 * that load a scene as setup clear the list before the part they compare.
 */
#include <gtest/gtest.h>

#include "engine/testing/harness.h"

using namespace engine;
using Strings = std::vector<std::string>;

namespace {
// Global because registered builders outlive any single fixture object, and the components they
// create have to reach it.
Strings g_events;

struct Tracker : Behaviour {
  void Awake() override { g_events.push_back("awake " + name() + " in " + gameObject()->scene()->name()); }
  void OnDestroy() override { g_events.push_back("destroy " + name()); }
};

class Scenes : public ::testing::Test {
 protected:
  // Runs once, before any fixture and its harness exist; the registrations then serve every
  // harness made later in the suite.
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
  // A Ref tests false once its object is destroyed, so it can be checked after the load where a
  // raw pointer could not.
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
  // The two are the keeper and "second"; the Tracker on "first" went with its scene.
  EXPECT_EQ(FindObjectsOfType<Tracker>().size(), 2u);
  // The scene that holds persistent objects is not counted.
  EXPECT_EQ(SceneManager::sceneCount(), 1);
}

TEST_F(Scenes, AsyncLoadIsDoneOnlyAfterActivationAndHonoursAllowSceneActivation) {
  auto op = SceneManager::LoadSceneAsync("First");
  ASSERT_TRUE(op);
  op->allowSceneActivation = false;
  h.Step(3);
  EXPECT_FALSE(op->isDone());
  // Progress stops at 0.9 while activation is held back; the last tenth stands for the activation
  // itself.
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
  // An additive load does not take over as the active scene.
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
  // The synchronous call reports refusal with false, the asynchronous one with a null operation,
  // so callers must check before using it.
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
      // Additive, so the load does not replace the scene that holds this component and its
      // routine.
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

namespace {
// Three parts, one per frame; each part makes an object.
SceneBuild BuildInParts(Scene&) {
  GameObject::Create("part1")->AddComponent<Tracker>();
  co_yield 0.25f;
  GameObject::Create("part2")->AddComponent<Tracker>();
  co_yield 0.75f;
  GameObject::Create("part3")->AddComponent<Tracker>();
}
}  // namespace

TEST_F(Scenes, StagedBuildSpreadsOverFramesWithItsProgressAndWakesAtActivation) {
  SceneManager::RegisterStagedScene("Parts", 3, &BuildInParts);
  ASSERT_TRUE(h.LoadScene("First"));
  // Drops the wake of "first", so the list stays empty until the new scene activates.
  g_events.clear();
  auto op = SceneManager::LoadSceneAsync("Parts");
  ASSERT_TRUE(op);
  std::vector<float> progress;
  // The bound of 3 keeps a load that never finishes from hanging the test.
  for (int i = 0; i < 3 && !op->isDone(); ++i) {
    h.Step();
    progress.push_back(op->progress());
    if (!op->isDone()) {
      // Half-built: asleep, not found, the old scene still active.
      EXPECT_TRUE(g_events.empty());
      EXPECT_EQ(GameObject::Find("part1"), nullptr);
      EXPECT_EQ(SceneManager::GetActiveScene()->name(), "First");
    }
  }
  // Build progress is scaled into the first 0.9: 0.25 gives 0.225 and 0.75 gives 0.675. The third
  // step finishes the build and activates in the same frame, hence 1.0. The comparison is exact,
  // so the products are written out as floats.
  EXPECT_EQ(progress, (std::vector<float>{0.9f * 0.25f, 0.9f * 0.75f, 1.0f}));
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(g_events, (Strings{"destroy first", "awake part1 in Parts", "awake part2 in Parts", "awake part3 in Parts"}));
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Parts");
}

TEST_F(Scenes, StagedBuildWaitsAtNinetyPercentUntilActivationIsAllowed) {
  SceneManager::RegisterStagedScene("Parts", 3, &BuildInParts);
  ASSERT_TRUE(h.LoadScene("First"));
  auto op = SceneManager::LoadSceneAsync("Parts", LoadSceneMode::Additive);
  op->allowSceneActivation = false;
  // A load asked behind it waits for it.
  auto behind = SceneManager::LoadSceneAsync("Extra", LoadSceneMode::Additive);
  // Far more frames than either load needs, so only the held activation can be keeping both back.
  h.Step(6);
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_FALSE(behind->isDone());
  EXPECT_EQ(SceneManager::sceneCount(), 1);
  op->allowSceneActivation = true;
  // One step is enough for both: once the first load activates, the one queued behind it builds
  // and activates in the same frame.
  h.Step();
  EXPECT_TRUE(op->isDone());
  EXPECT_TRUE(behind->isDone());
  EXPECT_EQ(SceneManager::sceneCount(), 3) << "additive: the first scene stays";
  EXPECT_NE(GameObject::Find("part3"), nullptr);
}

TEST_F(Scenes, AStagedBuilderThatThrowsIsLoggedAndWhatItMadeActivates) {
  SceneManager::RegisterStagedScene("Broken", 4, [](Scene&) -> SceneBuild {
    GameObject::Create("made")->AddComponent<Tracker>();
    co_yield 0.5f;
    // Thrown on the frame after "made" was created; the exception ends the build as if it had
    // returned, and activation goes ahead.
    throw std::runtime_error("broken asset");
  });
  auto op = SceneManager::LoadSceneAsync("Broken");
  h.StepUntil([&] { return op->isDone(); });
  EXPECT_TRUE(h.LogContains("broken asset"));
  EXPECT_NE(GameObject::Find("made"), nullptr);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Broken");
}

TEST_F(Scenes, ALoadStillBuildingWhenTheEngineStopsLeavesNothingBehind) {
  SceneManager::RegisterStagedScene("Parts", 3, &BuildInParts);
  {
    test::Harness inner;
    auto op = SceneManager::LoadSceneAsync("Parts");
    // One step builds part1 and leaves the builder suspended when the inner harness goes away at
    // the end of this block.
    inner.Step();
    EXPECT_FALSE(op->isDone());
  }
  EXPECT_TRUE(g_events.empty()) << "objects that never woke get no destroy call";
}

namespace {
// Counts the live instances, so a scene kept in memory after its unload shows.
struct Counted : Behaviour {
  static inline int alive = 0;
  Counted() { ++alive; }
  // Counts destruction of the instance itself, not OnDestroy, so it shows whether memory was
  // really released.
  ~Counted() override { --alive; }
};
// Leaves something behind when it goes, like a sound that plays on.
struct Leaver : Tracker {
  void OnDestroy() override {
    // Called first so that "destroy leaver" is recorded before the new object wakes.
    Tracker::OnDestroy();
    auto* g = GameObject::Create("left behind");
    g->AddComponent<Tracker>();
    g->AddComponent<Counted>();
  }
};
}  // namespace

TEST_F(Scenes, AnObjectMadeInOnDestroyDuringASingleLoadGoesWithTheOldScene) {
  SceneManager::RegisterScene("Leaving", 4, [](Scene&) {
    auto* g = GameObject::Create("leaver");
    g->AddComponent<Leaver>();
    g->AddComponent<Counted>();
  });
  // Repeated so that anything leaking from one round would show in the counts of the next.
  for (int round = 0; round < 3; ++round) {
    ASSERT_TRUE(h.LoadScene("Leaving"));
    g_events.clear();
    ASSERT_TRUE(h.LoadScene("Second"));
    // The object made during teardown still joins "Leaving", wakes there and is destroyed with it
    // before the new scene wakes.
    EXPECT_EQ(g_events, (Strings{"destroy leaver", "awake left behind in Leaving", "destroy left behind",
                                 "awake second in Second"}))
        << round;
    EXPECT_EQ(SceneManager::GetActiveScene()->rootCount(), 1);
    EXPECT_EQ(Counted::alive, 0) << "an unloaded scene is freed with everything in it";
  }
}

TEST_F(Scenes, InstantiateInsideABuilderWakesTheCopyInCreationOrder) {
  // Static, so the builder can use it without a capture and it stays valid while the scene remains
  // registered.
  static const Prefab copy("copy", [] {
    auto* g = GameObject::Create("copy");
    g->AddComponent<Tracker>();
    return g;
  });
  SceneManager::RegisterScene("Built", 5, [](Scene&) {
    GameObject::Create("before")->AddComponent<Tracker>();
    Instantiate(copy);
    GameObject::Create("after")->AddComponent<Tracker>();
  });
  ASSERT_TRUE(h.LoadScene("Built"));
  EXPECT_EQ(g_events, (Strings{"awake before in Built", "awake copy(Clone) in Built", "awake after in Built"}));
}

TEST_F(Scenes, TwoLoadsInOneFrameTheLaterSingleLoadWins) {
  struct Case {
    LoadSceneMode second;
    Strings built;
    const char* active;
  };
  const Case cases[] = {
      {LoadSceneMode::Single, {"awake second in Second"}, "Second"},
      {LoadSceneMode::Additive, {"awake first in First", "awake extra in Extra"}, "First"},
  };
  for (const Case& c : cases) {
    test::Harness fresh;
    g_events.clear();
    auto first = SceneManager::LoadSceneAsync("First");
    auto second = SceneManager::LoadSceneAsync(c.second == LoadSceneMode::Single ? "Second" : "Extra", c.second);
    fresh.Step();
    // A load that was replaced still reports done, although its builder never ran, so code waiting
    // on it is released.
    EXPECT_TRUE(first->isDone() && second->isDone());
    EXPECT_EQ(g_events, c.built);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), c.active);
    EXPECT_EQ(fresh.LogContains("Loading the scene 'First' was replaced by a later request for 'Second'"),
              c.second == LoadSceneMode::Single);
  }
}
