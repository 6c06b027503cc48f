/*
 * Writes a manifest and a set of good and bad files into a folder under the harness's data
 * directory, then looks assets up by label and kind and loads them through handles. A lookup has
 * its result at once, whereas a load ends on a later frame, so tests step the harness until the
 * handle is done before they read it. Copies of a handle share one load, and releasing one of them
 * invalidates the others. The last test uses the app's own packaged assets instead of the
 * fixture's folder.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#include "engine/audio/audio_clip.h"
#include "engine/core/files.h"
#include "engine/kits/asset_catalogue.h"
#include "engine/kits/sprite_atlas.h"
#include "engine/render/image_codec.h"
#include "engine/testing/harness.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
// Does nothing itself; a coroutine needs a component to be started on.
struct Host : Behaviour {};

// A mono 16-bit WAV of `n` samples.
std::vector<uint8_t> Wav(int n, int rate) {
  // A 44-byte header followed by two bytes a sample. The samples stay zero, so the clip is silent.
  std::vector<uint8_t> w(44 + static_cast<size_t>(n) * 2, 0);
  // Both helpers copy the value in the host's byte order, and WAV fields are little-endian, so
  // they rely on a little-endian host.
  auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&w[at], &v, 4); };
  auto put16 = [&](size_t at, uint16_t v) { std::memcpy(&w[at], &v, 2); };
  std::memcpy(&w[0], "RIFF", 4);
  // The RIFF size leaves out the tag and the size field themselves: 441 samples make 44 + 882 =
  // 926 bytes, stored as 918.
  put32(4, static_cast<uint32_t>(w.size() - 8));
  std::memcpy(&w[8], "WAVEfmt ", 8);
  put32(16, 16);
  // Format 1 is uncompressed PCM, and the next field is the channel count.
  put16(20, 1);
  put16(22, 1);
  put32(24, static_cast<uint32_t>(rate));
  // Bytes per second: one channel of two-byte samples, so 44100 Hz gives 88200.
  put32(28, static_cast<uint32_t>(rate * 2));
  put16(32, 2);
  put16(34, 16);
  std::memcpy(&w[36], "data", 4);
  put32(40, static_cast<uint32_t>(n * 2));
  return w;
}

// A packaged-assets folder of the test's own, with a manifest.
class Catalogue : public ::testing::Test {
 protected:
  // Declared first because `assets` is initialised from it; members are built in the order they
  // are declared.
  test::Harness h;
  std::string saved = Application::assetsPath();
  fs::path assets = h.dataDir() / "assets";

  void SetUp() override {
    // This setting is global to the process, so TearDown has to put the saved path back, or later
    // tests would look in this folder.
    Application::SetAssetsPath(assets.string());
    // Starts with a UTF-8 byte order mark, which the text load is expected to strip.
    files::WriteText((assets / "Catalogue/levels.json").string(), "\xEF\xBB\xBF{\"levels\": 3}");
    files::WriteText((assets / "Catalogue/other.txt").string(), "other");
    files::WriteBytes((assets / "Catalogue/pop.wav").string(), Wav(441, 44100));
    // Can be read but not decoded, so its load gets past the file access and fails afterwards.
    files::WriteText((assets / "Catalogue/noise.wav").string(), "not a sound");
    // Lies one level above the assets folder and really exists, so a failure to load it must come
    // from the path check and not from a missing file.
    files::WriteText((h.dataDir() / "secret.json").string(), "{}");
    // 4 x 2 pixels: the lower row red, the upper row blue.
    std::vector<uint8_t> px;
    // Four bytes a pixel in RGBA order: i from 0 to 3 gives (255, 0, 0, 255) and i from 4 to 7
    // gives (0, 0, 255, 255).
    for (int i = 0; i < 8; ++i) px.insert(px.end(), {uint8_t(i < 4 ? 255 : 0), 0, uint8_t(i < 4 ? 0 : 255), 255});
    files::WriteBytes((assets / "Catalogue/dot.png").string(), image::EncodePng(px.data(), 4, 2, 4));
    files::WriteBytes((assets / "Catalogue/atlas/ui.png").string(), image::EncodePng(px.data(), 4, 2, 4));
    // The texture is 4 by 2, so "low" fills the lower row, "high" covers two pixels of the upper
    // one, and the 9 by 9 sprite cannot fit.
    files::WriteText((assets / "Catalogue/atlas/ui.json").string(), R"({"texture": "ui.png", "pixelsPerUnit": 50,
      "sprites": [{"name": "low", "x": 0, "y": 0, "width": 4, "height": 1},
                  {"name": "high", "x": 1, "y": 1, "width": 2, "height": 1, "pivotX": 0},
                  {"name": "too-big", "x": 0, "y": 0, "width": 9, "height": 9}]})");
    files::WriteText((assets / "Catalogue/atlas/escape.json").string(), R"({"texture": "../../../secret.png"})");
    // Mixes entries that are listed and load, entries that are listed but fail to load, and
    // entries that are skipped when the manifest is read. The skipped ones are the path outside
    // the folder, the unknown kind, the missing address and the missing file name. Entries sharing
    // a label are kept apart in places, so a lookup has to gather them in order.
    files::WriteText((assets / "catalogue.json").string(), R"({"assets": [
      {"address": "Prefabs/Victory_Effect 1", "kind": "Prefab", "labels": ["GamePrefabs"]},
      {"address": "Json/levels", "kind": "Text", "file": "Catalogue/levels.json", "labels": ["Json", "Startup"]},
      {"address": "Prefabs/SelectionScreen", "kind": "Prefab", "labels": ["GamePrefabs"]},
      {"address": "Prefabs/Unregistered", "kind": "Prefab", "labels": ["GamePrefabs"]},
      {"address": "Json/other", "kind": "Text", "file": "Catalogue/other.txt", "labels": ["Json"]},
      {"address": "Json/gone", "kind": "Text", "file": "Catalogue/gone.json", "labels": ["Json"]},
      {"address": "Audios/pop", "kind": "Audio", "file": "Catalogue/pop.wav", "labels": ["Audios"]},
      {"address": "Audios/noise", "kind": "Audio", "file": "Catalogue/noise.wav", "labels": ["Audios"]},
      {"address": "Sprites/star", "kind": "Sprite", "file": "Catalogue/star.png", "labels": ["Sprites"]},
      {"address": "Sprites/dot", "kind": "Sprite", "file": "Catalogue/dot.png", "labels": ["Sprites"]},
      {"address": "Sprites/not-an-image", "kind": "Sprite", "file": "Catalogue/other.txt", "labels": ["Sprites"]},
      {"address": "Atlases/ui", "kind": "SpriteAtlas", "file": "Catalogue/atlas/ui.json", "labels": ["SpriteAtlas"]},
      {"address": "Atlases/escape", "kind": "SpriteAtlas", "file": "Catalogue/atlas/escape.json", "labels": ["SpriteAtlas"]},
      {"address": "Json/escape", "kind": "Text", "file": "../secret.json", "labels": ["Json"]},
      {"address": "Odd/kind", "kind": "Mesh", "file": "Catalogue/other.txt", "labels": ["Json"]},
      {"kind": "Text", "file": "Catalogue/other.txt", "labels": ["Json"]},
      {"address": "Json/nofile", "kind": "Text", "labels": ["Json"]}
    ]})");
    // Registered under the manifest address, not the prefab's name. The child gives the loading
    // test a hierarchy to check on the copy.
    AssetCatalogue::RegisterPrefab("Prefabs/Victory_Effect 1", Prefab("Victory_Effect 1", [] {
                                     auto* g = GameObject::Create("Victory_Effect 1");
                                     GameObject::Create("Stars")->transform()->SetParent(g->transform());
                                     return g;
                                   }));
    AssetCatalogue::RegisterPrefab("Prefabs/SelectionScreen",
                                   Prefab("SelectionScreen", [] { return GameObject::Create("SelectionScreen"); }));
  }
  void TearDown() override { Application::SetAssetsPath(saved); }

  // Keeps the order it is given, without sorting, so the comparisons also check manifest order.
  static std::vector<std::string> Addresses(const std::vector<AssetLocation>& locs) {
    std::vector<std::string> out;
    for (auto& l : locs) out.push_back(l.ToString());
    return out;
  }
  bool StepUntilDone(const AssetHandle& a) {
    // File reads run on worker threads, in real time.
    return h.StepUntilReal([&] { return a.IsDone(); });
  }
};
}  // namespace

TEST_F(Catalogue, LocationsByLabelAndKindInManifestOrderSkippingBadEntries) {
  auto prefabs = AssetCatalogue::LoadResourceLocations("GamePrefabs", AssetKind::Prefab);
  EXPECT_TRUE(prefabs->isDone());
  // A lookup reads only the manifest: the prefab without a registered template is listed here, and
  // below so is "Json/gone", whose file does not exist. Both fail only when loaded.
  EXPECT_EQ(Addresses(prefabs->result()), (std::vector<std::string>{"Prefabs/Victory_Effect 1", "Prefabs/SelectionScreen",
                                                                     "Prefabs/Unregistered"}));
  EXPECT_EQ(Addresses(AssetCatalogue::LoadResourceLocations("Json", AssetKind::Text)->result()),
            (std::vector<std::string>{"Json/levels", "Json/other", "Json/gone"}));
  EXPECT_EQ(Addresses(AssetCatalogue::LoadResourceLocations("Startup", AssetKind::Text)->result()),
            (std::vector<std::string>{"Json/levels"}));
  // The label exists but has no prefab, so the label and the kind must both match. An unknown
  // label also gives an empty list and not a null result.
  EXPECT_TRUE(AssetCatalogue::LoadResourceLocations("Json", AssetKind::Prefab)->result().empty());
  EXPECT_TRUE(AssetCatalogue::LoadResourceLocations("NoSuchLabel", AssetKind::Text)->result().empty());
  EXPECT_TRUE(h.LogContains("Refusing the file name '../secret.json'"));
  EXPECT_TRUE(h.LogContains("skipping 'Json/escape'"));
  EXPECT_TRUE(h.LogContains("kind 'Mesh'"));
  EXPECT_TRUE(h.LogContains("skipping 'Json/nofile'"));
}

TEST_F(Catalogue, ATextLoadsOnALaterFrameAndReleaseInvalidatesEveryCopy) {
  AssetHandle a = AssetCatalogue::LoadAsset("Json/levels");
  AssetHandle copy = a;
  EXPECT_TRUE(a.IsValid());
  // No frame has been stepped since the call, so the load cannot be done yet.
  EXPECT_FALSE(a.IsDone());
  EXPECT_EQ(a.Status(), AssetStatus::None);
  ASSERT_TRUE(StepUntilDone(a));
  EXPECT_EQ(a.Status(), AssetStatus::Succeeded);
  ASSERT_NE(a.Result<TextAsset>(), nullptr);
  EXPECT_EQ(a.Result<TextAsset>()->text, "{\"levels\": 3}");
  EXPECT_EQ(a.Result<TextAsset>()->name, "levels");
  EXPECT_EQ(a.Result<Prefab>(), nullptr);  // not what it holds
  EXPECT_EQ(a.location().ToString(), "Json/levels");

  // Released through the copy, yet `a` becomes invalid too. The second release, through `a`,
  // returns false and logs a line.
  EXPECT_TRUE(AssetCatalogue::Release(copy));
  EXPECT_FALSE(a.IsValid());
  EXPECT_FALSE(copy.IsValid());
  EXPECT_EQ(a.Result<TextAsset>(), nullptr);
  EXPECT_FALSE(AssetCatalogue::Release(a));
  EXPECT_TRUE(h.LogContains("releasing an invalid asset handle"));
  AssetHandle none;
  EXPECT_FALSE(none.IsValid());
  EXPECT_FALSE(AssetCatalogue::Release(none));
}

TEST_F(Catalogue, APrefabLoadGivesItsRegisteredTemplate) {
  auto locs = AssetCatalogue::LoadResourceLocations("GamePrefabs", AssetKind::Prefab)->result();
  // LoadAsset takes a location from a lookup as well as a plain address.
  AssetHandle a = AssetCatalogue::LoadAsset(locs.front());
  ASSERT_TRUE(StepUntilDone(a));
  const Prefab* p = a.Result<Prefab>();
  ASSERT_NE(p, nullptr);
  GameObject* copy = Instantiate(*p);
  EXPECT_EQ(copy->name(), "Victory_Effect 1(Clone)");
  EXPECT_EQ(copy->transform()->childCount(), 1);
}

TEST_F(Catalogue, FailedLoadsEndAsFailedWithALogLine) {
  struct Case {
    std::string address, error;
  };
  // Each case stops at a different point or for a different kind of asset. The empty error text
  // for the noise file matches any message, so that case checks only the status and the log line.
  std::vector<Case> cases = {
      {"Prefabs/Unregistered", "no prefab is registered"},
      {"Json/gone", "cannot read"},
      {"Sprites/star", "cannot read"},
      {"Sprites/not-an-image", "not a readable image"},
      {"Atlases/escape", "is refused"},
      {"Audios/noise", ""},
      {"Nowhere/at-all", "no asset has this address"},
  };
  // All loads are started before any is waited for, so one failure must not disturb the others in
  // flight.
  std::vector<AssetHandle> handles;
  for (auto& c : cases) handles.push_back(AssetCatalogue::LoadAsset(c.address));
  ASSERT_TRUE(h.StepUntilReal([&] {
    for (auto& a : handles)
      if (!a.IsDone()) return false;
    return true;
  }));
  for (size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(handles[i].Status(), AssetStatus::Failed) << cases[i].address;
    EXPECT_NE(handles[i].error().find(cases[i].error), std::string::npos) << handles[i].error();
    EXPECT_TRUE(h.LogContains("loading '" + cases[i].address + "' failed")) << cases[i].address;
    EXPECT_TRUE(handles[i].IsValid());  // a failed load is still released by its owner
  }
}

TEST_F(Catalogue, CallbacksRunOnLaterFramesAndNeverAfterRelease) {
  AssetHandle a = AssetCatalogue::LoadAsset("Json/other");
  int calls = 0;
  a.OnCompleted([&](const AssetHandle& x) {
    // The counter runs through the whole test: 1 after the first load, 2 after the late listener,
    // still 2 after the released load, and 3 at the end.
    ++calls;
    EXPECT_EQ(x.Result<TextAsset>()->text, "other");
  });
  ASSERT_TRUE(StepUntilDone(a));
  EXPECT_EQ(calls, 1);
  a.OnCompleted([&](const AssetHandle&) { ++calls; });  // already done: on the next frame, not now
  EXPECT_EQ(calls, 1);
  h.Step();
  EXPECT_EQ(calls, 2);

  AssetHandle b = AssetCatalogue::LoadAsset("Json/other");
  b.OnCompleted([&](const AssetHandle&) { ++calls; });
  AssetCatalogue::Release(b);  // released while loading
  ASSERT_TRUE(StepUntilDone(b));  // the read still ends, quietly
  // Two more frames give a wrongly kept callback the chance to run before the count is checked.
  h.Step(2);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(b.Result<TextAsset>(), nullptr);

  AssetHandle c = AssetCatalogue::LoadAsset("Json/other");
  // Registered ahead of the counting listener, so the count reaches 3 only if the exception is
  // caught for this listener alone.
  c.OnCompleted([](const AssetHandle&) { throw std::runtime_error("listener broke"); });
  c.OnCompleted([&](const AssetHandle&) { ++calls; });
  ASSERT_TRUE(StepUntilDone(c));
  EXPECT_TRUE(h.LogContains("listener broke"));
  EXPECT_EQ(calls, 3);
}

TEST_F(Catalogue, RoutinesAwaitLocationsAndLoads) {
  auto* host = GameObject::Create("host")->AddComponent<Host>();
  std::string got;
  // The lambda captures nothing because captures live in the closure object and not in the
  // coroutine's frame. The reference parameter keeps pointing at the test's string between
  // resumptions.
  auto body = [](std::string& out) -> Routine {
    auto locs = AssetCatalogue::LoadResourceLocations("Json", AssetKind::Text);
    co_await locs;
    // Index 1 is "Json/other", after "Json/levels" in manifest order; at() throws if the lookup
    // came back shorter.
    AssetHandle a = AssetCatalogue::LoadAsset(locs->result().at(1));
    co_await a;
    // The text is copied out before the release, since the handle gives a null result afterwards.
    out = a.Result<TextAsset>()->text;
    AssetCatalogue::Release(a);
  };
  host->StartCoroutine(body(got));
  EXPECT_EQ(got, "");
  ASSERT_TRUE(h.StepUntilReal([&] { return !got.empty(); }));
  EXPECT_EQ(got, "other");
}

TEST_F(Catalogue, AudioClipsAreDecodedAndDestroyedOnRelease) {
  AssetHandle a = AssetCatalogue::LoadAsset("Audios/pop");
  ASSERT_TRUE(StepUntilDone(a));
  ASSERT_EQ(a.Status(), AssetStatus::Succeeded) << a.error();
  AudioClip* clip = a.Result<AudioClip>();
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->samples(), 441);
  EXPECT_EQ(clip->frequency(), 44100);
  EXPECT_EQ(clip->name(), "pop");
  // The Ref can tell that the clip has been destroyed; after the release the raw `clip` pointer
  // must not be used.
  Ref<AudioClip> ref(clip);
  AssetCatalogue::Release(a);
  h.Step();
  EXPECT_FALSE(ref);
}

TEST_F(Catalogue, SpritesAndAtlasesComeFromImages) {
  AssetHandle s = AssetCatalogue::LoadAsset("Sprites/dot");
  AssetHandle a = AssetCatalogue::LoadAsset("Atlases/ui");
  ASSERT_TRUE(h.StepUntilReal([&] { return s.IsDone() && a.IsDone(); }));
  Sprite* sprite = s.Result<Sprite>();
  ASSERT_NE(sprite, nullptr) << s.error();
  EXPECT_EQ(sprite->name(), "dot");
  EXPECT_EQ(sprite->rect().width, 4);
  EXPECT_EQ(sprite->rect().height, 2);
  auto pixels = sprite->GetPixels32();
  ASSERT_EQ(pixels.size(), 8u);
  EXPECT_EQ(pixels[0].r, 255);  // lower-left is red
  EXPECT_EQ(pixels[7].b, 255);  // upper-right is blue

  SpriteAtlas* atlas = a.Result<SpriteAtlas>();
  ASSERT_NE(atlas, nullptr) << a.error();
  // Three sprites are listed, but the oversized one is dropped while the rest of the atlas still
  // loads.
  EXPECT_EQ(atlas->spriteCount(), 2);
  EXPECT_TRUE(h.LogContains("the sprite 'too-big' is skipped"));
  auto high = atlas->GetSprite("high");
  ASSERT_NE(high, nullptr);
  EXPECT_EQ(high->rect().x, 1);
  EXPECT_EQ(high->rect().y, 1);
  EXPECT_FLOAT_EQ(high->pixelsPerUnit(), 50.0f);
  EXPECT_FLOAT_EQ(high->normalizedPivot().x, 0.0f);
  // The pixels are those of the sprite's own rectangle: index 0 is (1, 1) in the texture, which is
  // blue. Index 0 of the whole texture would be red.
  EXPECT_EQ(high->GetPixels32()[0].b, 255);
  EXPECT_EQ(atlas->GetSprite("low")->GetPixels32()[0].r, 255);
  EXPECT_EQ(atlas->GetSprite("nope"), nullptr);
}

TEST_F(Catalogue, ABrokenOrMissingManifestLeavesAnEmptyCatalogue) {
  // Replaces the good manifest from SetUp before this test makes its first lookup.
  files::WriteText((assets / "catalogue.json").string(), "<html>oops</html>");
  EXPECT_TRUE(AssetCatalogue::LoadResourceLocations("Json", AssetKind::Text)->result().empty());
  EXPECT_TRUE(h.LogContains("is broken"));
  // This address was in the good manifest; without it the load still returns a handle, which ends
  // as failed.
  AssetHandle a = AssetCatalogue::LoadAsset("Json/levels");
  ASSERT_TRUE(StepUntilDone(a));
  EXPECT_EQ(a.Status(), AssetStatus::Failed);
}

// Does not use the fixture, so the path is the one that TearDown restored and the manifest is the
// app's own.
TEST(PackagedCatalogue, ListsTheLabelAssetsOfTheApp) {
  test::Harness h;
  auto prefabs = AssetCatalogue::LoadResourceLocations("GamePrefabs", AssetKind::Prefab)->result();
  std::vector<std::string> names;
  for (auto& l : prefabs) names.push_back(l.ToString());
  // Only these two addresses are required, so the app's manifest may list more prefabs under the
  // label.
  EXPECT_NE(std::find(names.begin(), names.end(), "Prefabs/Victory_Effect 1"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "Prefabs/SelectionScreen"), names.end());
  EXPECT_FALSE(h.LogContains("AssetCatalogue"));
}
