/*
 * Tests loading assets by part of their name. Init collects the catalogue's locations by kind over
 * some frames; after that LoadAsset picks the first location that contains the name and returns a
 * wait object that carries the load's handle. Finished loads not marked to be kept are released
 * when a scene unloads. The fixture writes its own small catalogue to disk and points the
 * process-wide assets path at it, then puts the old path back.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "common/LabelAssetsHelper.h"
#include "engine/testing/harness.h"

using namespace engine;
using game::LabelAssetsHelper;

namespace {
// A catalogue of its own: two prefabs whose names share a start, two texts, no sprites.
class LabelAssets : public ::testing::Test {
 protected:
  void SetUp() override {
    // The assets path outlives the test, so the old value is saved before it is changed and
    // restored in TearDown.
    oldAssets_ = Application::assetsPath();
    dir_ = h.dataDir() / "assets";
    std::filesystem::create_directories(dir_ / "Json");
    std::ofstream(dir_ / "Json" / "levels.json") << "{\"levels\": 3}";
    std::ofstream(dir_ / "catalogue.json") << R"({ "assets": [
      { "address": "Prefabs/Victory_Effect 1", "kind": "Prefab", "labels": ["GamePrefabs"] },
      { "address": "Prefabs/Victory_Effect 10", "kind": "Prefab", "labels": ["GamePrefabs"] },
      { "address": "Json/levels", "kind": "Text", "file": "Json/levels.json", "labels": ["Json"] }
    ] })";
    Application::SetAssetsPath(dir_.string());
    // The catalogue file lists the addresses and this call supplies the code that builds each
    // prefab, so the addresses have to match the file exactly.
    AssetCatalogue::RegisterPrefab("Prefabs/Victory_Effect 1", Prefab("Victory_Effect 1", [] { return GameObject::Create("one"); }));
    AssetCatalogue::RegisterPrefab("Prefabs/Victory_Effect 10", Prefab("Victory_Effect 10", [] { return GameObject::Create("ten"); }));
    SceneManager::RegisterScene("LabelGame", 80, [](Scene&) {});
    SceneManager::RegisterScene("LabelSequence", 81, [](Scene&) {});
    // A fatal failure in SetUp keeps the test body from running, so the tests can rely on the
    // scene being loaded.
    ASSERT_TRUE(h.LoadScene("LabelGame"));
  }
  void TearDown() override { Application::SetAssetsPath(oldAssets_); }

  // A ready helper.
  LabelAssetsHelper* Ready() {
    auto* helper = LabelAssetsHelper::Init(LabelAssetsHelper::LabelAndTypes());
    // The locations arrive over later frames, and a load asked for before then is refused, so the
    // test has to step until the wait ends.
    EXPECT_TRUE(h.StepUntil([] { return !LabelAssetsHelper::WaitForInit()->keepWaiting(); }));
    return helper;
  }
  // Loads a prefab by name and waits for it; its handle.
  AssetHandle LoadPrefab(const std::string& name, bool keep, std::string* made = nullptr) {
    // The callback may be given null, and made is optional, so both are tested before the name is
    // copied.
    auto wait = LabelAssetsHelper::Instance()->LoadAsset<Prefab>(
        name, [made](Prefab* p) {
          if (made && p) *made = p->name();
        },
        keep);
    EXPECT_TRUE(wait);
    // A refused load returns no wait object. The expectation above has recorded the failure, and
    // the empty handle avoids reading through null.
    if (!wait) return {};
    // Stepping until the load ends means that made is filled and the handle is final when the
    // caller gets them.
    EXPECT_TRUE(h.StepUntil([&] { return !wait->keepWaiting(); }));
    return wait->OperationHandle;
  }
  // Loads a second scene beside the current one and unloads it again, so an unload happens while
  // LabelGame stays.
  void UnloadAScene() {
    auto op = SceneManager::LoadSceneAsync("LabelSequence", LoadSceneMode::Additive);
    h.StepUntil([&] { return op->isDone(); });
    auto un = SceneManager::UnloadSceneAsync("LabelSequence");
    h.StepUntil([&] { return un->isDone(); });
  }

  test::Harness h;
  std::filesystem::path dir_;
  std::string oldAssets_;
};
}  // namespace

TEST_F(LabelAssets, ALoadBeforeTheLocationsAreFetchedIsRefused) {
  auto* helper = LabelAssetsHelper::Init(LabelAssetsHelper::LabelAndTypes());
  // No frame has been stepped since Init, so the locations are not there yet; the load is refused
  // with null and a log line.
  EXPECT_EQ(helper->LoadAsset<Prefab>("Victory", [](Prefab*) {}), nullptr);
  EXPECT_TRUE(h.LogContains("not initialized"));
  Ready();
  EXPECT_EQ(LabelAssetsHelper::Instance()->_iResourcesLocations[AssetKind::Prefab].size(), 2u);
  EXPECT_TRUE(h.LogContains("No resource locations found for Sprites"));
  EXPECT_TRUE(h.LogContains("No resource locations found for Audios"));
  // Labels nothing asked for yet are no error: a start-up with them logs none.
  for (const auto& line : h.logLines())
    if (line.text.find("No resource locations") != std::string::npos) EXPECT_NE(line.level, log::Level::Error) << line.text;
}

TEST_F(LabelAssets, TheFirstLocationContainingTheNameWinsAndMissesAreLogged) {
  Ready();
  std::string made;
  AssetHandle handle = LoadPrefab("Victory_Effect 1", false, &made);
  EXPECT_EQ(made, "Victory_Effect 1") << "both names contain it; the first in list order wins";
  // The match may start anywhere in the name, not just at its beginning, and this part occurs in
  // the second prefab alone.
  LoadPrefab("Effect 10", false, &made);
  EXPECT_EQ(made, "Victory_Effect 10");

  // A load that must be refused, with the line it has to log.
  struct Miss {
    std::function<bool()> load;
    const char* line;
  };
  auto* helper = LabelAssetsHelper::Instance();
  // The two refusals differ: the lower-case name fails because matching is case-sensitive among
  // the prefabs there are, while sprites have no locations at all and get a message about the
  // type.
  std::vector<Miss> misses = {
      {[&] { return helper->LoadAsset<Prefab>("victory_effect", [](Prefab*) {}) == nullptr; }, "No asset found matching: victory_effect"},
      {[&] { return helper->LoadAsset<Sprite>("Victory", [](Sprite*) {}) == nullptr; }, "No asset found of type: Sprite"},
  };
  for (auto& m : misses) {
    EXPECT_TRUE(m.load()) << m.line;
    EXPECT_TRUE(h.LogContains(m.line)) << m.line;
  }
}

TEST_F(LabelAssets, LoadsAreReleasedAtTheNextUnloadOfAnySceneUnlessKept) {
  Ready();
  std::string text;
  auto wait = LabelAssetsHelper::Instance()->LoadAsset<TextAsset>("levels", [&](TextAsset* t) { text = t ? t->text : ""; });
  ASSERT_TRUE(wait);
  ASSERT_TRUE(h.StepUntilReal([&] { return !wait->keepWaiting(); }));
  EXPECT_EQ(text, "{\"levels\": 3}");
  // The handle is copied out so that its validity can be asked again after the unload.
  AssetHandle released = wait->OperationHandle;
  AssetHandle kept = LoadPrefab("Effect 10", true);
  ASSERT_TRUE(released.IsValid());

  UnloadAScene();  // an additive scene going is enough
  EXPECT_FALSE(released.IsValid());
  EXPECT_TRUE(kept.IsValid());
  // The list of handles awaiting release is empty afterwards, and the kept load is not in it
  // either.
  EXPECT_TRUE(LabelAssetsHelper::_asyncOperationHandlesList().empty());
}

TEST_F(LabelAssets, ALoadStillRunningAtAnUnloadIsReleasedAtTheFollowingOne) {
  // Starts its load in the frame whose end unloads the scene; the load ends a frame later.
  struct Loader : Behaviour {
    std::shared_ptr<game::WaitForLabelAssetsHelper> wait;
    void Update() override {
      // Update runs each frame, so the test on wait keeps this to a single load.
      if (!wait) wait = LabelAssetsHelper::Instance()->LoadAsset<Prefab>("Effect 1", [](Prefab*) {});
    }
  };
  Ready();
  auto* keeper = GameObject::Create("keeper");
  // The Single load below removes the scene that is current now; without this the loader would go
  // with it before its result could be checked.
  DontDestroyOnLoad(keeper);
  auto* loader = keeper->AddComponent<Loader>();
  auto op = SceneManager::LoadSceneAsync("LabelSequence", LoadSceneMode::Single);
  // The first frame starts the load and ends with the scene change, and the second lets the load
  // finish.
  h.Step(2);
  ASSERT_TRUE(op->isDone());
  ASSERT_TRUE(loader->wait);
  ASSERT_FALSE(loader->wait->keepWaiting());
  // The load was still running when the scene went, so that unload passed it over and its handle
  // is still good.
  EXPECT_TRUE(loader->wait->OperationHandle.IsValid());
  // Going back to LabelGame unloads LabelSequence. This is the first unload since the load
  // finished, so the handle is released now.
  ASSERT_TRUE(h.LoadScene("LabelGame"));
  EXPECT_FALSE(loader->wait->OperationHandle.IsValid());
}
