// The second ad network's stand-in: app key, initialisation, interstitials with impression
// data, banner, metadata, test suite and pause forwarding.
#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include "sdk_fixture.h"

using namespace engine;
using sdktest::Seen;
using sdktest::SdkTest;

namespace {

// An app-side viewer that attaches member handlers and detaches them again, as the app does.
struct Viewer : Behaviour {
  std::vector<std::string> events;
  bool onMain = true;
  // onMain is sticky: one event off the main thread turns it false for the rest of the test, so a
  // single check at the end covers the events noted before it.
  void Note(std::string e) {
    onMain = onMain && MainThread::IsMainThread();
    events.push_back(std::move(e));
  }
  void OnInit() { Note("init"); }
  void OnReady(const sdk::SecondAdInfo& i) { Note("ready " + i.adUnit); }
  void OnLoadFailed(const sdk::SecondAdError& e) { Note("load failed " + std::to_string(e.code)); }
  void OnOpened(const sdk::SecondAdInfo&) { Note("opened"); }
  void OnShown(const sdk::SecondAdInfo&) { Note("show succeeded"); }
  void OnShowFailed(const sdk::SecondAdError& e, const sdk::SecondAdInfo&) { Note("show failed: " + e.description); }
  void OnClosed(const sdk::SecondAdInfo&) { Note("closed"); }
  void OnImpression(const sdk::ImpressionData& d) { Note("impression " + d.placement); }

  // Handlers are bound by object and member rather than as lambdas, so that Detach can name the
  // same handler again when it removes it.
  void Attach(sdk::ISecondAds& s) {
    s.OnSdkInitializationCompleted += Bind(this, &Viewer::OnInit);
    s.OnInterstitialAdReady += Bind(this, &Viewer::OnReady);
    s.OnInterstitialAdLoadFailed += Bind(this, &Viewer::OnLoadFailed);
    s.OnInterstitialAdOpened += Bind(this, &Viewer::OnOpened);
    s.OnInterstitialAdShowSucceeded += Bind(this, &Viewer::OnShown);
    s.OnInterstitialAdShowFailed += Bind(this, &Viewer::OnShowFailed);
    s.OnInterstitialAdClosed += Bind(this, &Viewer::OnClosed);
    s.OnImpressionDataReady += Bind(this, &Viewer::OnImpression);
  }
  // Each -= builds a new Bind, so removal relies on two binds with the same object and member
  // counting as equal. Only the initialisation, ready and closed handlers come off here; the
  // others stay attached.
  void Detach(sdk::ISecondAds& s) {
    s.OnSdkInitializationCompleted -= Bind(this, &Viewer::OnInit);
    s.OnInterstitialAdReady -= Bind(this, &Viewer::OnReady);
    s.OnInterstitialAdClosed -= Bind(this, &Viewer::OnClosed);
  }
};

// Each test starts with a viewer that is already listening but with an SDK that has not been
// started. Attaching before Init matters, because the "init" event would otherwise be missed.
class SecondAdsTest : public SdkTest {
 protected:
  sdk::LocalSecondAds& ads = sdk::Local<sdk::LocalSecondAds>();
  Viewer* viewer = nullptr;
  void SetUp() override {
    viewer = GameObject::Create("viewer")->AddComponent<Viewer>();
    viewer->Attach(ads);
  }
  // Starts the SDK and waits until it is ready. The initialisation test below places the end of
  // the latency between 0.4 and 0.6, so 0.6 is enough. Only the interstitial unit is requested,
  // and the banner test depends on that.
  void Start() {
    ads.Init("a4f08b2e6", {sdk::SecondAdUnit::Interstitial});
    h.Advance(0.6);
  }
};

TEST_F(SecondAdsTest, AnEmptyAppKeyNeverStartsTheSdk) {
  ads.Init("", {sdk::SecondAdUnit::Interstitial});
  // Waits well past the initialisation latency, so the empty event list shows that nothing is
  // coming, not that it is merely late.
  h.Advance(2);
  EXPECT_TRUE(h.LogContains("the app key is empty"));
  EXPECT_FALSE(ads.initialized());
  EXPECT_TRUE(viewer->events.empty());
}

TEST_F(SecondAdsTest, InitialisationCompletesAfterItsLatency) {
  ads.Init("a4f08b2e6", {sdk::SecondAdUnit::Interstitial});
  // The two steps bracket the latency: nothing has arrived at 0.4, and at 0.4 + 0.2 = 0.6 exactly
  // one event has.
  h.Advance(0.4);
  EXPECT_TRUE(viewer->events.empty());
  h.Advance(0.2);
  EXPECT_THAT(viewer->events, ::testing::ElementsAre("init"));
  EXPECT_TRUE(viewer->onMain);
  EXPECT_TRUE(ads.initialized());
}

TEST_F(SecondAdsTest, AnInterstitialLoadsShowsWithImpressionDataAndCloses) {
  // A load before Init does not throw or stay silent; it answers through the load-failed event
  // with code 510. The no-fill case further down gives 509, so the two causes can be told apart.
  ads.LoadInterstitial();
  h.Step(2);
  EXPECT_THAT(viewer->events, ::testing::ElementsAre("load failed 510")) << "not before the SDK started";
  // ElementsAre compares the whole list, so the early failure has to go before the normal run is
  // recorded.
  viewer->events.clear();

  Start();
  ads.LoadInterstitial();
  EXPECT_FALSE(ads.IsInterstitialReady());
  // The ad is not ready right after the request, only once the load latency has passed, which 1.1
  // covers.
  h.Advance(1.1);
  EXPECT_TRUE(ads.IsInterstitialReady());
  std::string impression;
  // The viewer notes only the placement, so a second handler on the same event keeps the raw JSON
  // for the check below.
  ads.OnImpressionDataReady += [&](const sdk::ImpressionData& d) { impression = d.allData; };
  ads.ShowInterstitial();
  // Readiness drops inside the ShowInterstitial call, before any frame has run. A loaded ad is
  // therefore used up by one show, and the second show further down has nothing left.
  EXPECT_FALSE(ads.IsInterstitialReady());
  h.Step(2);
  h.Advance(5.1);
  // The list fixes the order of the events as well as their number. ShowInterstitial was called
  // without a placement, so the impression carries the default name DefaultInterstitial.
  EXPECT_THAT(viewer->events, ::testing::ElementsAre("init", "ready interstitial", "opened", "show succeeded",
                                                     "impression DefaultInterstitial", "closed"));
  auto data = nlohmann::json::parse(impression);
  EXPECT_EQ(data["adUnit"], "interstitial");

  viewer->events.clear();
  ads.ShowInterstitial();
  h.Step(2);
  EXPECT_THAT(viewer->events, ::testing::ElementsAre("show failed: No ads to show"));
}

TEST_F(SecondAdsTest, NoFillAndShowErrorsAreReported) {
  Start();
  ads.config().fillRate = 0;
  ads.LoadInterstitial();
  h.Advance(1.1);
  // Changed only after the first load has been answered, so each fill rate belongs to exactly one
  // load.
  ads.config().fillRate = 1;
  ads.config().showError = "broken";
  ads.LoadInterstitial();
  h.Advance(1.1);
  ads.ShowInterstitial("Home");
  h.Step(2);
  EXPECT_THAT(viewer->events, ::testing::ElementsAre("init", "load failed 509", "ready interstitial", "show failed: broken"));
}

TEST_F(SecondAdsTest, DetachedOrDestroyedHandlersHearNothing) {
  // Start raises the initialisation event, which this viewer would have noted had its handler
  // still been attached.
  viewer->Detach(ads);
  Start();
  EXPECT_TRUE(viewer->events.empty());
  viewer->Attach(ads);
  // The viewer dies while attached and without calling Detach, so the bound handlers themselves
  // must notice that their target is gone. From here on the viewer pointer dangles, which is why
  // the last check asks ads and not viewer->events.
  DestroyImmediate(viewer->gameObject());
  ads.LoadInterstitial();
  h.Advance(1.1);  // would crash if the dead viewer were still called
  EXPECT_TRUE(ads.IsInterstitialReady());
}

TEST_F(SecondAdsTest, TheBannerNeedsItsAdUnitAndReportsOnlyWhileItLives) {
  Start();
  std::vector<std::string> banner;
  ads.OnBannerAdLoaded += [&](const sdk::SecondAdInfo&) { banner.push_back("loaded"); };
  ads.OnBannerAdLoadFailed += [&](const sdk::SecondAdError& e) { banner.push_back("failed " + e.description); };
  // Start named only the interstitial unit, so this request is answered with a failure even though
  // the SDK is running.
  ads.LoadBanner(sdk::SecondBannerSize::Banner(), sdk::SecondBannerPosition::Top);
  h.Step(2);
  EXPECT_THAT(banner, ::testing::ElementsAre("failed Banner was not part of the initialisation"));

  sdk::Reset();
  auto& fresh = sdk::Local<sdk::LocalSecondAds>();
  banner.clear();
  fresh.OnBannerAdLoaded += [&](const sdk::SecondAdInfo&) { banner.push_back("loaded"); };
  fresh.Init("a4f08b2e6", {sdk::SecondAdUnit::Interstitial, sdk::SecondAdUnit::Banner});
  h.Advance(0.6);
  fresh.LoadBanner(sdk::SecondBannerSize::Banner(), sdk::SecondBannerPosition::Top);
  h.Advance(1.1);
  EXPECT_THAT(banner, ::testing::ElementsAre("loaded"));
  EXPECT_TRUE(fresh.bannerVisible());
  EXPECT_EQ(fresh.bannerSize().width, 320);
  EXPECT_EQ(fresh.bannerSize().height, 50);
  EXPECT_EQ(fresh.bannerPosition(), sdk::SecondBannerPosition::Top);
  fresh.HideBanner();
  EXPECT_FALSE(fresh.bannerVisible());
  // The banner is destroyed while its load is still pending. After the latency the list still
  // holds just the one "loaded" from before, so the pending answer was dropped.
  fresh.LoadBanner(sdk::SecondBannerSize::Banner(), sdk::SecondBannerPosition::Top);
  fresh.DestroyBanner();
  h.Advance(1.1);
  EXPECT_EQ(banner.size(), 1u) << "a destroyed banner's load reports nothing";
  EXPECT_FALSE(fresh.bannerLoaded());
}

TEST_F(SecondAdsTest, MetadataTestSuiteIntegrationAndPause) {
  // Metadata is accepted before Init and must still be there after the start, as the check on
  // metaData() shows.
  ads.SetMetaData("is_test_suite", "enable");
  ads.LaunchTestSuite();
  EXPECT_FALSE(ads.testSuiteOpen()) << "needs the started SDK";
  Start();
  ads.LaunchTestSuite();
  EXPECT_TRUE(ads.testSuiteOpen());
  EXPECT_EQ(ads.metaData().at("is_test_suite"), "enable");
  ads.ValidateIntegration();
  EXPECT_TRUE(h.LogContains("Second ad network integration"));
  ads.OnApplicationPause(true);
  EXPECT_TRUE(ads.paused());
  ads.OnApplicationPause(false);
  EXPECT_FALSE(ads.paused());
}

}  // namespace
