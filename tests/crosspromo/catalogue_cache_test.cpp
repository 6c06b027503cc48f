// Both catalogues against a file host on 127.0.0.1: first and later launches, a changed
// catalogue, and the faults a host can have (slow, cut off, not JSON, an icon that is no
// picture, going away in the middle), with the cache kept across restarts.
#include <gtest/gtest.h>

#include <filesystem>

#include "FileHost.h"
#include "crosspromo/MoreAppsHandler.h"
#include "crosspromo/PombleStoreHandler.h"
#include "engine/core/prefs.h"

using namespace engine;
using namespace crosspromo_test;
namespace fs = std::filesystem;
using Store = game::ZizuVazUdivaz::Modules::PombleStore::NEW::PombleStoreHandler;
using StoreData = game::ZizuVazUdivaz::Modules::PombleStore::NEW::PombleStoreData;
using MoreApps = game::ZizuVazUdivaz::Modules::MoreApps::MoreAppsHandler;

namespace {

// These are request paths, so the space is written "%20". FileHost::Key turns it into a real space
// for Set and Hits, which makes both match the path the server sees.
const std::string kStoreVersion = "versionInfo/PombleStore_%20Cooking_Andriod.txt";
const std::string kStoreJson = "Json/PombleStore_%20Cooking_Andriod.json";
const std::string kMoreVersion = "versionInfo/FWmini-darazerizods_Android.txt";
const std::string kMoreJson = "Json/FWmini-darazerizods_Android.json";

// The icon name doubles as title, file name under /icons/ and id in the store link. w and h count
// blocks, not pixels: {"b.png", 2, 1, ""} is a "2x1" tile, which the catalogue below sizes at 400
// x 200.
struct Tile {
  std::string icon;
  int w, h;
  std::string tags;
};

// Builds the catalogue text for one particular host, as its url() with the port goes into each
// image link. Only "1x1" and "2x1" get a size, so a 1 x 2 tile serves as one whose kind is not
// listed. Values go in without JSON escaping, so names must not hold quotes or backslashes.
std::string StoreCatalogue(const FileHost& host, const std::vector<Tile>& tiles) {
  std::string data;
  for (const Tile& t : tiles) {
    if (!data.empty()) data += ",";
    data += "{\"title\":\"" + t.icon + "\",\"imageURL\":\"" + host.url() + "/icons/" + t.icon +
            "\",\"appLink\":\"market://details?id=" + t.icon + "\",\"blockWidth\":" + std::to_string(t.w) +
            ",\"blockHeight\":" + std::to_string(t.h) + ",\"tags\":\"" + t.tags + "\"}";
  }
  return "{\"blockDimensions\":[{\"block\":\"1x1\",\"width\":200,\"height\":200},"
         "{\"block\":\"2x1\",\"width\":400,\"height\":200}],\"data\":[" +
         data + "]}";
}

// Keeps the order and any repeats of `icons`, so {"x.png", "y.png", "x.png"} gives three entries,
// the first and last with the same links.
std::string MoreCatalogue(const FileHost& host, const std::vector<std::string>& icons) {
  std::string list;
  for (const auto& i : icons) {
    if (!list.empty()) list += ",";
    list += "{\"imageLink\":\"" + host.url() + "/icons/" + i + "\",\"storeLink\":\"market://details?id=" + i + "\"}";
  }
  return "{\"moreApps\":[" + list + "]}";
}

// One launch of a handler: the data folder of an earlier launch, the host, until its check ends.
template <class H>
struct Launch {
  test::Harness h;
  H* handler = nullptr;
  fs::path storage;

  // The old data folder goes in before the handler exists, so the handler finds the earlier cache
  // from its start. The host and timeout are set after AddComponent but before any step, so the
  // check must not read them sooner. The wait is in real time, at most 30 seconds, and a check
  // that overruns is reported without ending the test.
  Launch(const std::string& host, const DataFolder* before, double timeout = 5) {
    if (before) before->Restore(h.dataDir());
    storage = h.dataDir() / "Storage";
    handler = GameObject::Create("handler")->AddComponent<H>();
    handler->remote.host = host;
    handler->remote.timeoutSeconds = timeout;
    EXPECT_TRUE(h.StepUntilReal([&] { return !handler->checking(); }, 30)) << "the check never ended";
  }
  // Saves the prefs before copying, so the version recorded in this launch travels with the files
  // it describes. Call it while the launch is alive, since the data folder belongs to its harness.
  void KeepIn(DataFolder& folder) {
    PlayerPrefs::Save();
    folder.Keep(h.dataDir());
  }
};

// A host serving store version 1 (one 1x1 tile "a.png"), and the data folder of a launch that
// cached it.
void SeedStoreVersion1(FileHost& host, DataFolder& data) {
  // The host goes on serving version 1 afterwards, so a test changes only the paths it cares
  // about. The hits of this first launch stay in the host's counts.
  host.Serve(kStoreVersion, "1");
  host.Serve(kStoreJson, StoreCatalogue(host, {{"a.png", 1, 1, ""}}));
  host.Serve("icons/a.png", Png(10, 10));
  // The unnamed launch lives to the end of this statement, long enough for KeepIn to copy its
  // folder.
  Launch<Store>(host.url(), nullptr).KeepIn(data);
}

}  // namespace

// --- the store ---------------------------------------------------------------------------------

TEST(StoreCatalogue, IconsAreCachedAtTheirTileSizeAndLaterLaunchesUseTheCache) {
  FileHost host;
  host.Serve(kStoreVersion, "3");
  host.Serve(kStoreJson, StoreCatalogue(host, {{"a.png", 1, 1, ""}, {"b.png", 2, 1, ""}}));
  host.Serve("icons/a.png", Png(64, 48));
  host.Serve("icons/b.png", Png(30, 30));
  DataFolder data;
  {
    Launch<Store> first(host.url(), nullptr);
    EXPECT_TRUE(first.handler->canLoadPombleStore());
    EXPECT_EQ(PlayerPrefs::GetString("PombleStoreVersion"), "3");
    // Icons are stretched to the tile size without keeping their proportions: 64 x 48 becomes 200
    // x 200, and 30 x 30 becomes 400 x 200.
    EXPECT_EQ(PngSize(first.storage / "PombleStore/3/a.png"), std::make_pair(200, 200));
    EXPECT_EQ(PngSize(first.storage / "PombleStore/3/b.png"), std::make_pair(400, 200));
    // The saved catalogue keeps "%20" in its file name and lies beside the version folders, not
    // inside one.
    EXPECT_TRUE(fs::exists(first.storage / "PombleStore/PombleStore_%20Cooking_Andriod.json"));
    first.KeepIn(data);
  }
  {
    Launch<Store> same(host.url(), &data);
    EXPECT_TRUE(same.handler->canLoadPombleStore());
    EXPECT_TRUE(same.h.LogContains("All required files are already downloaded."));
    // The host counts across both launches, so 1 here is the download made by the first launch.
    EXPECT_EQ(host.Hits(kStoreJson), 1) << "an unchanged version downloads nothing";
    EXPECT_EQ(host.Hits("icons/a.png"), 1);
  }
  host.Stop();
  {
    // After Stop the url still names the old port, so the version check is tried and fails. An
    // empty host, as used further down, makes no attempt at all.
    Launch<Store> offline(host.url(), &data);
    EXPECT_TRUE(offline.handler->canLoadPombleStore()) << "the cache is shown without a connection";
    EXPECT_TRUE(offline.h.LogContains("Version check failed"));
  }
}

// Three launches follow one update: it fails on a missing icon, an offline launch still shows
// version 1, and a retry completes version 2. Only the last one may move the saved version on and
// remove the old folder.
TEST(StoreCatalogue, ANewVersionReplacesTheOldFolderOnlyOnceItIsComplete) {
  FileHost host;
  DataFolder data;
  SeedStoreVersion1(host, data);

  // Version 2 names an icon the host cannot give: version 1 stays whole for later launches.
  host.Serve(kStoreVersion, "2");
  host.Serve(kStoreJson, StoreCatalogue(host, {{"a.png", 1, 1, ""}, {"c.png", 1, 1, ""}}));
  {
    Launch<Store> broken(host.url(), &data);
    // The run whose icon fails shows nothing, although version 1 is still whole on disk and comes
    // back at the next offline launch.
    EXPECT_FALSE(broken.handler->canLoadPombleStore());
    EXPECT_TRUE(broken.h.LogContains("PombleStore: Failed to download Icon >>" + host.url() + "/icons/c.png"));
    EXPECT_EQ(PlayerPrefs::GetString("PombleStoreVersion"), "1");
    EXPECT_TRUE(fs::exists(broken.storage / "PombleStore/1/a.png"));
    EXPECT_TRUE(fs::exists(broken.storage / "PombleStore/2/a.png")) << "icons already fetched stay";
    broken.KeepIn(data);
  }
  {
    // With no host set, what shows can only come from the kept folder. That folder now holds both
    // 1 and a half-filled 2, and the saved version decides for 1.
    Launch<Store> offline("", &data);
    EXPECT_TRUE(offline.handler->canLoadPombleStore()) << "the broken update left version 1 usable";
    EXPECT_EQ(offline.handler->latestVersion(), "1");
  }
  host.Serve("icons/c.png", Png(10, 10));
  {
    // Starts from the state the broken run left, because the offline launch was not kept.
    Launch<Store> fixed(host.url(), &data);
    EXPECT_TRUE(fixed.handler->canLoadPombleStore());
    EXPECT_EQ(PlayerPrefs::GetString("PombleStoreVersion"), "2");
    EXPECT_FALSE(fs::exists(fixed.storage / "PombleStore/1")) << "the old version's folder goes";
    EXPECT_EQ(PngSize(fixed.storage / "PombleStore/2/c.png"), std::make_pair(200, 200));
  }
}

// Each case seeds version 1, offers a sound version 2 and then spoils one part of it. Whatever the
// fault, the saved version, the version 1 icon and the saved catalogue must come through
// unchanged.
TEST(StoreCatalogue, AFaultyHostLeavesTheCachedVersionAsItWas) {
  struct Case {
    const char* name;
    std::function<void(FileHost&)> fault;
    // True for faults in the version file or in fetching the catalogue, where the run falls back
    // to the cache. False once a readable catalogue has arrived and one of its tiles cannot be
    // used.
    bool shownThisRun;  // the cached version 1 is shown in the faulty run
  };
  // The Reply fields are body, status, hold and cut in that order: {"2", 200, true} is held back,
  // while {..., 200, false, true} breaks off after half the body.
  const std::vector<Case> cases = {
      {"slow version file", [](FileHost& h) { h.Set(kStoreVersion, Reply{"2", 200, true}); }, true},
      {"version file error", [](FileHost& h) { h.Set(kStoreVersion, Reply{"oops", 500}); }, true},
      {"version names no folder", [](FileHost& h) { h.Serve(kStoreVersion, "../x"); }, true},
      {"catalogue cut off", [](FileHost& h) { h.Set(kStoreJson, Reply{StoreCatalogue(h, {{"n.png", 1, 1, ""}}), 200, false, true}); },
       true},
      {"slow catalogue", [](FileHost& h) { h.Set(kStoreJson, Reply{"{}", 200, true}); }, true},
      {"icon is no picture", [](FileHost& h) { h.Serve("icons/n.png", "<html>moved</html>"); }, false},
      {"host gone during an icon", [](FileHost& h) { h.Set("icons/n.png", Reply{Png(300, 300), 200, false, true}); },
       false},
      {"tile kind without a size", [](FileHost& h) { h.Serve(kStoreJson, StoreCatalogue(h, {{"n.png", 1, 2, ""}})); },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh host and folder for each case keep one fault from reaching the next.
    FileHost host;
    DataFolder data;
    SeedStoreVersion1(host, data);

    host.Serve(kStoreVersion, "2");
    host.Serve(kStoreJson, StoreCatalogue(host, {{"n.png", 1, 1, ""}}));
    host.Serve("icons/n.png", Png(10, 10));
    // Must come after the sound replies above, because it overwrites one of them.
    c.fault(host);
    // One second is enough here, as a held reply does not come before the host stops. The launch
    // is declared after the host and so ends first, before the host lets that reply go.
    Launch<Store> faulty(host.url(), &data, 1);
    EXPECT_EQ(faulty.handler->canLoadPombleStore(), c.shownThisRun);
    EXPECT_EQ(PlayerPrefs::GetString("PombleStoreVersion"), "1");
    EXPECT_TRUE(fs::exists(faulty.storage / "PombleStore/1/a.png"));
    StoreData saved;
    auto text = files::ReadText((faulty.storage / "PombleStore/PombleStore_%20Cooking_Andriod.json").string());
    // Asserted rather than expected, because at(0) below needs a parsed catalogue with a tile in
    // it.
    ASSERT_TRUE(text && Store::TryParsePombleStoreJson(*text, saved));
    EXPECT_EQ(saved.data.at(0).imageURL, host.url() + "/icons/a.png") << "the saved catalogue is still version 1's";
  }
}

// A catalogue the maker empties (or that is not JSON) withdraws the store: its cache goes.
TEST(StoreCatalogue, ACatalogueWithoutTilesOrNotJsonClearsTheStore) {
  // An empty list, broken JSON and a web page, all sent whole with status 200. That is the
  // difference from the cut-off catalogue above: a failed transfer keeps the cache, a complete but
  // unusable reply clears it.
  for (std::string bad : {"{\"data\":[]}", "{\"data\":[{\"title\":", "<html>portal</html>"}) {
    SCOPED_TRACE(bad);
    FileHost host;
    DataFolder data;
    SeedStoreVersion1(host, data);
    host.Serve(kStoreVersion, "2");
    host.Serve(kStoreJson, bad);
    Launch<Store> run(host.url(), &data);
    EXPECT_FALSE(run.handler->canLoadPombleStore());
    EXPECT_TRUE(run.h.LogContains("Pomble Store json parsing failed"));
    EXPECT_FALSE(fs::exists(run.storage / "PombleStore/1"));
    EXPECT_TRUE(fs::is_directory(run.storage)) << "the storage root is made again";
  }
}

// The host runs but its address is not given to the handler. AllHits counts requests for unknown
// paths too, so 0 means that nothing was asked of it.
TEST(StoreCatalogue, OfflineByDefaultNothingIsTriedAndNothingShows) {
  FileHost host;
  Launch<Store> run("", nullptr);
  EXPECT_FALSE(run.handler->canLoadPombleStore());
  EXPECT_EQ(host.AllHits(), 0);
  EXPECT_TRUE(run.h.LogContains("no file host is set"));
}

TEST(StoreCatalogue, IconNamesThatWouldLeaveTheCacheFolderAreRefused) {
  FileHost host;
  host.Serve(kStoreVersion, "1");
  std::string json = StoreCatalogue(host, {{"a.png", 1, 1, ""}});
  // A parent folder, a path with backslashes and an empty name. The four backslashes become two in
  // the JSON text and one after parsing, giving a\..\b.png.
  for (const char* bad : {"/icons/..", "/icons/a\\\\..\\\\b.png", "/icons/"}) {
    SCOPED_TRACE(bad);
    std::string j = json;
    // 12 is the length of "/icons/a.png". That text occurs only in the image link, so title and
    // store link stay as they were.
    j.replace(j.find("/icons/a.png"), 12, bad);
    host.Serve(kStoreJson, j);
    Launch<Store> run(host.url(), nullptr);
    EXPECT_FALSE(run.handler->canLoadPombleStore());
    EXPECT_TRUE(run.h.LogContains("PombleStore: Failed to download Icon >>"));
    EXPECT_EQ(host.Hits("icons/a.png"), 0);
  }
}

// --- the more-apps list ------------------------------------------------------------------------

TEST(MoreAppsCatalogue, IconsAre256SquareAndTheListSurvivesARestartAndNoConnection) {
  FileHost host;
  host.Serve(kMoreVersion, "7");
  // x.png is listed twice on purpose: the list must keep both entries, in order, though they share
  // one file in the cache.
  host.Serve(kMoreJson, MoreCatalogue(host, {"x.png", "y.png", "x.png"}));
  host.Serve("icons/x.png", Png(512, 300));
  host.Serve("icons/y.png", Png(16, 16));
  DataFolder data;
  {
    Launch<MoreApps> first(host.url(), nullptr);
    ASSERT_TRUE(first.handler->CanShowMoreApps);
    const auto& list = *first.handler->GetMoreApps();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[1].spriteName, "y.png");
    EXPECT_EQ(list[2].storeLink, "market://details?id=x.png");
    // The icons lie directly in MoreApps with no version folder, and 512 x 300 is squeezed to 256
    // x 256.
    EXPECT_EQ(PngSize(first.storage / "MoreApps/x.png"), std::make_pair(256, 256));
    EXPECT_EQ(PlayerPrefs::GetString("MoreAppsVersion"), "7");
    first.KeepIn(data);
  }
  {
    Launch<MoreApps> same(host.url(), &data);
    EXPECT_TRUE(same.handler->CanShowMoreApps);
    EXPECT_EQ(host.Hits(kMoreJson), 1);
  }
  host.Stop();
  Launch<MoreApps> offline(host.url(), &data);
  EXPECT_TRUE(offline.handler->CanShowMoreApps);
  // All three entries come back from disk, the repeated one included.
  EXPECT_EQ(offline.handler->GetMoreApps()->size(), 3u);
}

TEST(MoreAppsCatalogue, AFailedIconStillFetchesTheOthersAndKeepsTheCompleteOldList) {
  FileHost host;
  host.Serve(kMoreVersion, "1");
  host.Serve(kMoreJson, MoreCatalogue(host, {"x.png"}));
  host.Serve("icons/x.png", Png(8, 8));
  DataFolder data;
  // Version 1 is kept once and the runs below are not, so each case starts again from the complete
  // old list.
  Launch<MoreApps>(host.url(), nullptr).KeepIn(data);

  struct Case {
    const char* name;
    Reply broken;
  };
  for (const Case& c : std::vector<Case>{{"missing", Reply{"", 404}},
                                         {"no picture", Reply{"GIF89a nope"}},
                                         {"cut off", Reply{Png(400, 400), 200, false, true}},
                                         {"slow", Reply{"", 200, true}}}) {
    SCOPED_TRACE(c.name);
    host.Serve(kMoreVersion, "2");
    // bad.png stands before z.png, so finding z.png on disk proves that the handler went on after
    // the failure.
    host.Serve(kMoreJson, MoreCatalogue(host, {"bad.png", "z.png"}));
    host.Set("icons/bad.png", c.broken);
    host.Serve("icons/z.png", Png(8, 8));
    Launch<MoreApps> run(host.url(), &data, 1);
    EXPECT_TRUE(run.h.LogContains(host.url() + "/icons/bad.pngDoes Not work"));
    EXPECT_TRUE(fs::exists(run.storage / "MoreApps/z.png")) << "the next icon is still fetched";
    EXPECT_EQ(PlayerPrefs::GetString("MoreAppsVersion"), "1");
    ASSERT_TRUE(run.handler->CanShowMoreApps) << "the complete list of version 1 is shown";
    // z.png has reached the same folder, yet the list shown is still version 1's, with x.png
    // first.
    EXPECT_EQ(run.handler->GetMoreApps()->at(0).spriteName, "x.png");
  }
}

TEST(MoreAppsCatalogue, ABadCatalogueOrNoHostShowsNothing) {
  FileHost host;
  host.Serve(kMoreVersion, "1");
  host.Serve(kMoreJson, MoreCatalogue(host, {"x.png"}));
  host.Serve("icons/x.png", Png(8, 8));
  DataFolder data;
  Launch<MoreApps>(host.url(), nullptr).KeepIn(data);

  host.Serve(kMoreVersion, "2");
  // Both runs start with version 1 cached, so the missing folder shows that a bad catalogue
  // removed it.
  for (std::string bad : {"{\"moreApps\":[]}", "{\"moreApps\":[{\"imageLink\""}) {
    SCOPED_TRACE(bad);
    host.Serve(kMoreJson, bad);
    Launch<MoreApps> run(host.url(), &data);
    EXPECT_FALSE(run.handler->CanShowMoreApps);
    EXPECT_FALSE(fs::exists(run.storage / "MoreApps")) << "the cache folder goes with the catalogue";
  }
  FileHost idle;
  Launch<MoreApps> offline("", nullptr);
  EXPECT_FALSE(offline.handler->CanShowMoreApps);
  // With neither host nor cache there is no list at all, rather than an empty one.
  EXPECT_FALSE(offline.handler->GetMoreApps());
  EXPECT_EQ(idle.AllHits(), 0);
}
