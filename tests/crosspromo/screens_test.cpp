// The screens built from the catalogues: the store's tiles, badges, buttons and back key, the
// more-apps strip and floating panel, the more-apps scene's layout, the app launcher and the
// remote app button.
#include <gtest/gtest.h>

#include <filesystem>

#include "FileHost.h"
#include "common/UiBuild.h"
#include "crosspromo/AppLauncherHelper.h"
#include "crosspromo/CrossPromoBuilder.h"
#include "crosspromo/CrossPromoHooks.h"
#include "crosspromo/HomesceneMoreAppButton.h"
#include "crosspromo/MoreAppsHandler.h"
#include "crosspromo/MoreAppsScreens.h"
#include "crosspromo/PombleStoreHandler.h"
#include "common/extensions/StorageManager.h"
#include "engine/core/prefs.h"
#include "engine/sdk/sdk.h"
#include "services/analytics/AnalyticsHandler.h"
#include "services/remote_config/RemoteConfigValues.h"

using namespace engine;
using namespace crosspromo_test;
namespace fs = std::filesystem;
namespace NEW = game::ZizuVazUdivaz::Modules::PombleStore::NEW;
using Store = NEW::PombleStoreHandler;
using MoreApps = game::ZizuVazUdivaz::Modules::MoreApps::MoreAppsHandler;
namespace Screens = game::MavoBase::MainApp::Modules::MoreApps::Scripts;
namespace Storage = game::Library::Extensions::StorageManager;

namespace {

// Counts the queued events whose name matches exactly. The queue is never emptied here, so counts
// add up within a test: the second opening of the store is expected to give 2, not 1.
int Events(const std::string& name) {
  int n = 0;
  for (const auto& e : game::AnalyticsHandler::EventQueue()) n += e.EventName == name;
  return n;
}

// Tests compare this whole list, so a link opened twice or an extra link fails them as surely as a
// missing one.
std::vector<std::string> Opened() { return sdk::Local<sdk::LocalUrlOpener>().opened(); }

// A scene with the app-wide handlers; the store in its test mode with `json`.
struct StoreScene {
  // Declared first, so it is built before the constructor body makes any object and destroyed
  // after the destructor has cleared the hooks.
  test::Harness h;
  Store* store = nullptr;
  Button* show = nullptr;
  NEW::PombleStoreCanvas* canvas = nullptr;
  // Plays the app's stack of back-key actions; the last element is the one the next back key runs.
  std::vector<Action> backStack;

  explicit StoreScene(const std::string& json) {
    // Both hooks capture this scene, so they may not outlive it. Deregistering pops only when the
    // given action is on top, so an action registered by something else is left alone and shows up
    // in the size checks.
    game::CrossPromo::Hooks::RegisterBackAction = [this](Action a) { backStack.push_back(std::move(a)); };
    game::CrossPromo::Hooks::DeregisterBackAction = [this](const Action& a) {
      if (!backStack.empty() && backStack.back() == a) backStack.pop_back();
    };
    game::CrossPromo::BuildCatalogueHandlers();
    store = Store::Instance();
    // The catalogue text is set before the canvas is built and before the first frame is stepped,
    // so the tiles come from this text.
    store->useTestJson = true;
    store->testJson = json;
    auto* rt = game::UiBuild::Canvas();
    show = game::CrossPromo::BuildStore(rt->transform(), {-90, -90});
    canvas = FindObjectOfType<NEW::PombleStoreCanvas>();
    h.Step(3);
  }
  // The hooks are global and hold pointers to this object. Left in place, a later test that
  // registers a back action would write into a destroyed stack.
  ~StoreScene() { game::CrossPromo::Hooks::RegisterBackAction = nullptr; game::CrossPromo::Hooks::DeregisterBackAction = nullptr; }
  // Walks the children in their order under the content object, so an index in the result is a
  // place on screen, not an index in the catalogue. Children without the item component are passed
  // over.
  std::vector<NEW::PombleStoreItem*> Tiles() const {
    std::vector<NEW::PombleStoreItem*> out;
    Transform* c = canvas->content->transform();
    for (int i = 0; i < c->childCount(); ++i)
      if (auto* item = c->GetChild(i)->gameObject()->GetComponent<NEW::PombleStoreItem>()) out.push_back(item);
    return out;
  }
  bool Open() const { return canvas->canvas->activeSelf(); }
  // Runs the top action without popping it: the action has to deregister itself, which the size
  // checks rely on. It is copied first because that pop would otherwise destroy the action while
  // it is still running.
  void Back() {
    ASSERT_FALSE(backStack.empty());
    Action a = backStack.back();
    a();
  }
};

// Builds the catalogue text from width, height and tags. The running index goes into both links,
// so entry 6 opens id=app6 and a test can tell which entry a tile came from. Tags are pasted in
// unescaped, so they must hold no quotes or backslashes.
std::string Tiles(const std::vector<std::tuple<int, int, std::string>>& tiles) {
  std::string data;
  int i = 0;
  for (auto& [w, h, tags] : tiles) {
    if (!data.empty()) data += ",";
    data += "{\"imageURL\":\"http://127.0.0.1:9/i/" + std::to_string(i) + ".png\",\"appLink\":\"market://details?id=app" +
            std::to_string(i) + "\",\"blockWidth\":" + std::to_string(w) + ",\"blockHeight\":" + std::to_string(h) +
            ",\"tags\":\"" + tags + "\"}";
    ++i;
  }
  return "{\"blockDimensions\":[],\"data\":[" + data + "]}";
}

}  // namespace

TEST(StoreScreen, OneTilePerShownKindInOrderWithItsBadges) {
  // Each entry probes one rule. The first has tags for two ribbons and so does the fifth, yet one
  // ribbon each is expected. "renewed" is expected to count as new, so the tag is found as part of
  // a longer word. The 3x1 and 1x3 sizes must be dropped.
  StoreScene s(Tiles({{1, 1, "new popular youtube"},
                      {3, 1, "new"},
                      {2, 2, "renewed"},
                      {1, 3, ""},
                      {1, 2, "trending favourite"},
                      {2, 1, "youtube"},
                      {1, 1, "plain"}}));
  auto tiles = s.Tiles();
  ASSERT_EQ(tiles.size(), 5u) << "3x1 and 1x3 get no tile";
  EXPECT_TRUE(s.show->gameObject()->activeSelf()) << "the show button appears with the tiles";
  struct Want {
    Vector2Int cells;
    bool fresh;
    const char* ribbon;  // the one ribbon shown, or none
  };
  // One row per tile that remains, in catalogue order: entries 0, 2, 4, 5 and 6. Popular wins over
  // youtube and trending over favourite; the new mark is separate and can stand beside a ribbon.
  const Want want[] = {{{1, 1}, true, "PopularRibbon"},
                       {{2, 2}, true, nullptr},
                       {{1, 2}, false, "TrendingRibbon"},
                       {{2, 1}, false, "YoutubeRibbon"},
                       {{1, 1}, false, nullptr}};
  for (size_t i = 0; i < tiles.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(tiles[i]->cells, want[i].cells);
    EXPECT_EQ(tiles[i]->newGameImageObject->activeSelf(), want[i].fresh);
    // All four ribbons are checked on each tile, so a second ribbon left on is caught. A null name
    // means no ribbon, and the test for null comes first because a string cannot be compared with
    // a null pointer.
    for (GameObject* ribbon : {tiles[i]->popularGameImage.get(), tiles[i]->trendingImageObject.get(),
                               tiles[i]->favouriteImageObject.get(), tiles[i]->youtubeImageObject.get()})
      EXPECT_EQ(ribbon->activeSelf(), want[i].ribbon && ribbon->name() == want[i].ribbon) << ribbon->name();
  }
  // No icon is cached: the tile shows no picture but still opens its link.
  EXPECT_FALSE(tiles[4]->image->sprite);
  // The last tile is index 4 on screen but entry 6 in the catalogue, since two entries were
  // dropped, so its link is app6.
  tiles[4]->button->onClick.Invoke();
  EXPECT_EQ(Opened(), std::vector<std::string>{"market://details?id=app6"});
}

TEST(StoreScreen, ShowAndHideAlternateAndTheBackKeyClosesOnlyTheStore) {
  StoreScene s(Tiles({{1, 1, ""}}));
  // Something that was already waiting for the back key before the store opened; it must still be
  // there after each way of closing.
  Action below = [] {};
  s.backStack.push_back(below);
  s.show->onClick.Invoke();
  EXPECT_TRUE(s.Open());
  EXPECT_EQ(s.backStack.size(), 2u);
  s.show->onClick.Invoke();  // a second tap while open does nothing more
  EXPECT_EQ(Events("pomble_store"), 1);
  s.Back();
  EXPECT_FALSE(s.Open());
  EXPECT_EQ(s.backStack.size(), 1u) << "what lay below stays for the next back key";
  s.show->onClick.Invoke();
  EXPECT_TRUE(s.Open());
  // The second way out. The stack being back at one entry shows that the hide button also takes
  // the store's own back action away; if it stayed, the next back key would be spent on a closed
  // store.
  s.canvas->hideButton->onClick.Invoke();
  EXPECT_FALSE(s.Open());
  EXPECT_EQ(Events("pomble_store"), 2);
  EXPECT_EQ(s.backStack.size(), 1u);
}

// Covers a missing handler, where the catalogue handlers are not built at all, and one whose
// object is switched off. In the second pass a valid one-tile catalogue is set, so the empty
// content can only come from the inactive handler.
TEST(StoreScreen, ACanvasWithoutAnActiveHandlerGetsNothing) {
  for (bool inactive : {false, true}) {
    test::Harness h;
    if (inactive) {
      game::CrossPromo::BuildCatalogueHandlers();
      Store::Instance()->useTestJson = true;
      Store::Instance()->testJson = Tiles({{1, 1, ""}});
      Store::Instance()->gameObject()->SetActive(false);
    }
    Button* show = game::CrossPromo::BuildStore(game::UiBuild::Canvas()->transform(), {-90, -90});
    h.Step(3);
    EXPECT_FALSE(show->gameObject()->activeSelf()) << inactive;
    EXPECT_EQ(FindObjectOfType<NEW::PombleStoreCanvas>()->content->transform()->childCount(), 0);
  }
}

// Places are (column, row), and the tiles fill a column from the top before moving right. In the
// second case the 2x2 takes columns 0 and 1, the 1x1 goes to (2,0), the 2x1 covers (2,1) and
// (3,1), and the last 1x1 fits above it at (3,0). In the last case the 2x2 needs both rows and
// moves on to column 1; the hole left at (0,1) is not filled later.
TEST(StoreScreen, TilesPackIntoTwoRowsInCatalogueOrder) {
  struct Case {
    std::vector<Vector2Int> sizes;
    std::vector<Vector2Int> places;
  };
  for (const Case& c : std::vector<Case>{
           {{{1, 1}, {1, 1}, {1, 1}}, {{0, 0}, {0, 1}, {1, 0}}},
           {{{2, 2}, {1, 1}, {2, 1}, {1, 1}}, {{0, 0}, {2, 0}, {2, 1}, {3, 0}}},
           {{{1, 2}, {2, 1}, {2, 1}, {1, 1}}, {{0, 0}, {1, 0}, {1, 1}, {3, 0}}},
           {{{1, 1}, {2, 2}, {1, 1}}, {{0, 0}, {1, 0}, {3, 0}}},
       }) {
    EXPECT_EQ(NEW::PombleStoreLayout::Pack(c.sizes), c.places);
  }
}

TEST(MoreAppsScene, ThePlayButtonSitsBesideThePanel) {
  auto l = Screens::MoreAppsScreenHandler::PlayButtonLayout(1920, 1080, 600, 400);
  // 1920 - 600 - 400 leaves 920 of free width, less than the height, and 920 / 1.5 = 613.33. The x
  // is half of the 1000 taken up.
  EXPECT_NEAR(l.side, 613.33f, 0.01f);
  EXPECT_FLOAT_EQ(l.x, 500);
  l = Screens::MoreAppsScreenHandler::PlayButtonLayout(1280, 720, 60, 420);
  // Here 1280 - 60 - 420 leaves 800, more than the height of 720, so the side is half the height.
  // The x is again half the width taken: 480 / 2.
  EXPECT_FLOAT_EQ(l.side, 360) << "free width 800 is more than the height";
  EXPECT_FLOAT_EQ(l.x, 240);
}

// The home strip and the floating panel over a catalogue cached by an earlier launch.
TEST(MoreAppsScreens, TheStripFillsWhenTheListIsReadyThenFoldsAndTheFloatingPanelOnlyIfReadyAtStart) {
  test::Harness h;
  // Two entries, the second with no cached icon.
  Storage::Write("MoreApps/FWmini-darazerizods_Android.json",
                 std::string("{\"moreApps\":[{\"imageLink\":\"http://h/i/a.png\",\"storeLink\":\"market://details?id=a\"},"
                             "{\"imageLink\":\"http://h/i/b.png\",\"storeLink\":\"market://details?id=b\"}]}"));
  std::string png = Png(256, 256);
  // The picture is stored under the last part of its imageLink. Only a.png is written, which
  // leaves the second entry without one.
  Storage::Write("MoreApps/a.png", std::vector<uint8_t>(png.begin(), png.end()));
  auto* handler = GameObject::Create("MoreAppsHandler")->AddComponent<MoreApps>();
  handler->set_enabled(false);  // not ready until the test says so

  auto* rt = game::UiBuild::Canvas();
  GameObject* strip = game::CrossPromo::BuildMoreAppsStrip(rt->transform(), 170);
  auto* play = game::UiBuild::Rect("Play", rt->transform(), {0.5f, 0.5f}, {0, 0}, {280, 280});
  RectTransform* panel = game::CrossPromo::BuildFloatingMoreApps(rt, play);
  // These frames let both screens start while the list is not ready. The strip goes on waiting,
  // but the floating panel makes its decision now and logs it, which is why it stays hidden
  // further down.
  h.Step(2);
  EXPECT_FALSE(strip->activeSelf());
  EXPECT_FALSE(panel->gameObject()->activeSelf());
  EXPECT_TRUE(h.LogContains("More apps not ready!"));

  handler->GenerateMoreApps();  // what a finished check does
  ASSERT_TRUE(handler->CanShowMoreApps);
  h.Step(2);
  EXPECT_TRUE(strip->activeSelf()) << "the strip fills as soon as the list is ready";
  EXPECT_FALSE(panel->gameObject()->activeSelf()) << "the floating panel decided at start";
  EXPECT_EQ(play->sizeDelta(), Vector2(280, 280)) << "no panel: the play button keeps its place";

  auto* scroll = Screens::MoreAppsScrollHandler::Instance();
  ASSERT_TRUE(scroll);
  Transform* content = scroll->contentTransform->transform();
  ASSERT_EQ(content->childCount(), 2);
  auto* toggle = scroll->_toggleMoreAppsSizeButton.get();
  EXPECT_FALSE(toggle->interactable());
  EXPECT_TRUE(scroll->isExtended());
  // 3.2 s lies between the two deadlines: past the fold at 3 s, short of the 3.5 s at which the
  // toggle comes alive. The next 0.5 s brings the total to 3.7 s and passes the second one.
  h.Advance(3.2);
  EXPECT_FALSE(scroll->isExtended()) << "folded after 3 s";
  EXPECT_FALSE(toggle->interactable()) << "not yet: 3.5 s in all";
  h.Advance(0.5);
  EXPECT_TRUE(toggle->interactable());
  toggle->onClick.Invoke();
  EXPECT_TRUE(scroll->isExtended());
  // Gives the unfolding time to finish, since the background is compared with its full extended
  // size.
  h.Advance(0.6);
  EXPECT_EQ(scroll->_bg->sizeDelta(), scroll->_extendedSizeDelta);

  // The icon without a cached picture shows none but still opens its link and reports it.
  auto* second = content->GetChild(1)->gameObject();
  EXPECT_TRUE(content->GetChild(0)->gameObject()->GetComponent<Image>()->sprite);
  EXPECT_FALSE(second->GetComponent<Image>()->sprite);
  second->GetComponent<Button>()->onClick.Invoke();
  EXPECT_EQ(Opened(), std::vector<std::string>{"market://details?id=b"});
  EXPECT_EQ(Events("more_apps"), 1);

  // A later scene whose panel starts with the list ready shows it, and the play button moves.
  auto* rt2 = game::UiBuild::Canvas();
  // Starts at x 0 like the first play button, so any other x afterwards shows that the panel moved
  // it.
  auto* play2 = game::UiBuild::Rect("Play", rt2->transform(), {0.5f, 0.5f}, {0, 0}, {280, 280});
  RectTransform* panel2 = game::CrossPromo::BuildFloatingMoreApps(rt2, play2);
  h.Step(2);
  EXPECT_TRUE(panel2->gameObject()->activeSelf());
  EXPECT_EQ(panel2->GetComponent<Screens::FloatingMoreAppsHandler>()->contentTransform->transform()->childCount(), 2);
  EXPECT_NE(play2->anchoredPosition().x, 0) << "the play button moved beside the panel";
}

TEST(AppLauncher, AnInstalledAppOpensElseItsStorePageElseNothing) {
  struct Case {
    std::vector<std::string> installed;
    std::string store;
    std::vector<std::string> opened;
  };
  // An installed app is listed by its bare scheme, while the calls take the whole link, so the
  // part before "://" has to be matched. In the first case nothing reaches the URL opener, because
  // the app itself is launched; in the last there is no store page to fall back on.
  for (const Case& c : std::vector<Case>{{{"cookingpizza"}, "market://details?id=p", {}},
                                         {{}, "market://details?id=p", {"market://details?id=p"}},
                                         {{}, "", {}}}) {
    test::Harness h;
    sdk::Local<sdk::LocalInstalledApps>().config().schemes = c.installed;
    EXPECT_EQ(game::AppLauncherHelper::IsAppInstalled("cookingpizza://open"), !c.installed.empty());
    game::AppLauncherHelper::LaunchOrRedirect("cookingpizza://open", c.store);
    EXPECT_EQ(Opened(), c.opened);
  }
}

TEST(RemoteAppButton, ShownOnlyWithAWellFormedValueAndItsIconWhichIsFetchedOnce) {
  FileHost host;
  host.Serve("icon/app.png", Png(90, 90));
  struct Case {
    std::string value;
    bool shown;
    const char* logged;
  };
  std::string good = host.url() + "/icon/app.png|market://details?id=app";
  // A good value is an icon link and a store link joined by '|'. The cases are: "-" for no button,
  // which is not an error; no '|' at all; a link whose last part ".." is no file name; an icon the
  // host does not have; and a good value.
  for (const Case& c : std::vector<Case>{{"-", false, nullptr},
                                         {host.url() + "/icon/app.png", false, "Error FetchedString : "},
                                         {host.url() + "/icon/..|market://x", false, "names no file"},
                                         {host.url() + "/icon/none.png|market://x", false, "Error downloading image: "},
                                         {good, true, "Image saved to: "}}) {
    SCOPED_TRACE(c.value);
    test::Harness h;
    game::RemoteConfigValues::AddActualValue("homescene_more_app", sdk::ConfigValue(c.value, sdk::ValueSource::RemoteValue));
    game::RemoteConfigValues::set_FetchComplete(true);
    Button* button = game::CrossPromo::BuildRemoteAppButton(game::UiBuild::Canvas()->transform(), {-260, 100});
    h.Step(1);  // the button hides itself at start
    // The download runs in real time, so frames are stepped until the button shows or the expected
    // message is logged, with a limit of 10. The "-" case has no message to wait for and skips
    // this.
    if (c.logged) h.StepUntilReal([&] { return button->gameObject()->activeSelf() || h.LogContains(c.logged); }, 10);
    h.Step(2);
    EXPECT_EQ(button->gameObject()->activeSelf(), c.shown);
    if (c.logged) EXPECT_TRUE(h.LogContains(c.logged));
    if (c.value == "-") EXPECT_FALSE(h.LogContains("Error FetchedString"));
    if (c.shown) {
      button->onClick.Invoke();
      EXPECT_EQ(Opened(), std::vector<std::string>{"market://details?id=app"});
      EXPECT_EQ(PngSize(h.dataDir() / "app.png"), std::make_pair(90, 90));
    }
  }
  // A later launch with the icon kept: no download.
  test::Harness h;
  std::string png = Png(90, 90);
  files::WriteBytes((h.dataDir() / "app.png").string(), std::vector<uint8_t>(png.begin(), png.end()));
  // The host outlives the loop and has already counted the good case's download, so the check
  // compares with this earlier count instead of zero.
  int before = host.Hits("icon/app.png");
  game::RemoteConfigValues::AddActualValue("homescene_more_app", sdk::ConfigValue(good, sdk::ValueSource::RemoteValue));
  game::RemoteConfigValues::set_FetchComplete(true);
  Button* button = game::CrossPromo::BuildRemoteAppButton(game::UiBuild::Canvas()->transform(), {-260, 100});
  h.Step(3);
  EXPECT_TRUE(button->gameObject()->activeSelf());
  EXPECT_EQ(host.Hits("icon/app.png"), before);
}
