// The main ad network's stand-in: initialisation, banners, interstitials, rewarded ads, fill
// rate and the thread its events come on.
#include <gmock/gmock.h>

#include "sdk_fixture.h"

using namespace engine;
using sdktest::Seen;
using sdktest::SdkTest;

namespace {

// Collects the events of the watched ads as short texts in one list, so a test can check the order
// between different kinds of event as well as their content.
class MainAdsTest : public SdkTest {
 protected:
  sdk::LocalMainAds& ads = sdk::Local<sdk::LocalMainAds>();
  std::vector<std::string> events;
  Seen seen;

  // The handlers hold the fixture by pointer, so a watched ad must not raise events after the
  // fixture is gone. The failure text carries the code first, which lets a test match on "failed 1
  // " without fixing the message.
  void Watch(sdk::IBannerView& b) {
    b.OnBannerAdLoaded += [this] { Note("loaded"); };
    b.OnBannerAdLoadFailed += [this](const sdk::LoadAdError& e) { Note("failed " + std::to_string(e.code) + " " + e.message); };
    b.OnAdPaid += [this](const sdk::AdValue& v) { Note("paid " + v.currencyCode); };
    b.OnAdImpressionRecorded += [this] { Note("impression"); };
    b.OnAdClicked += [this] { Note("clicked"); };
    b.OnAdFullScreenContentOpened += [this] { Note("opened"); };
    b.OnAdFullScreenContentClosed += [this] { Note("closed"); };
  }
  // The same for full-screen ads, except that "paid" is noted without its currency, so the
  // expected lists differ from those of a banner.
  void Watch(sdk::IFullScreenAd& a) {
    a.OnAdPaid += [this](const sdk::AdValue&) { Note("paid"); };
    a.OnAdImpressionRecorded += [this] { Note("impression"); };
    a.OnAdClicked += [this] { Note("clicked"); };
    a.OnAdFullScreenContentOpened += [this] { Note("opened"); };
    a.OnAdFullScreenContentClosed += [this] { Note("closed"); };
    a.OnAdFullScreenContentFailed += [this](const sdk::AdError& e) { Note("show failed: " + e.message); };
  }
  // Every noted event also passes through "seen", which is how the tests check the thread the
  // events came on.
  void Note(std::string e) {
    seen.Hit();
    events.push_back(std::move(e));
  }
  // Returns null if the load failed. The callback writes to a local variable by reference, so the
  // wait has to be longer than the configured load delay: an answer after the return would write
  // to a variable that no longer exists.
  std::shared_ptr<sdk::IInterstitialAd> LoadInterstitial() {
    std::shared_ptr<sdk::IInterstitialAd> ad;
    ads.LoadInterstitialAd("unit-i", {}, [&](std::shared_ptr<sdk::IInterstitialAd> a, const auto&) { ad = a; });
    h.Advance(1.1);
    return ad;
  }
};

// The two advances bracket the delay: nothing has been reported after 0.4 seconds, and the status
// is there after 0.6.
TEST_F(MainAdsTest, InitialisationReportsItsAdaptersAfterItsLatency) {
  ads.config().adapters = {"LocalTestAds", "Other"};
  ads.config().adaptersReady = false;
  std::optional<sdk::InitializationStatus> status;
  ads.Initialize([&](const sdk::InitializationStatus& s) {
    seen.Hit();
    status = s;
  });
  h.Advance(0.4);
  EXPECT_FALSE(status);
  EXPECT_FALSE(ads.initialized());
  h.Advance(0.2);
  ASSERT_TRUE(status);
  EXPECT_TRUE(seen.onMain);
  EXPECT_TRUE(ads.initialized());
  ASSERT_EQ(status->adapterStatusMap.size(), 2u);
  // With adaptersReady off, initialisation still completes, and the adapter's own state is what
  // says it is not ready.
  EXPECT_EQ(status->adapterStatusMap.at("Other").state, sdk::AdapterState::NotReady);

  sdk::RequestConfiguration rc;
  rc.tagForChildDirectedTreatment = sdk::TagForChildDirectedTreatment::ChildDirected;
  rc.testDeviceIds = {"dev-1"};
  ads.SetRequestConfiguration(rc);
  EXPECT_EQ(ads.GetRequestConfiguration().tagForChildDirectedTreatment, sdk::TagForChildDirectedTreatment::ChildDirected);
  EXPECT_THAT(ads.GetRequestConfiguration().testDeviceIds, ::testing::ElementsAre("dev-1"));
}

// The load takes about a second: no event after 0.9, all three after 1.1. The banner is visible
// from the start, so the impression and its payment follow the load directly.
TEST_F(MainAdsTest, ABannerLoadsAfterItsDelayAndCountsAnImpressionWhileVisible) {
  auto banner = ads.CreateBannerView("unit-b", sdk::AdSize::Banner(), sdk::AdPosition::Bottom);
  Watch(*banner);
  banner->LoadAd({});
  h.Advance(0.9);
  EXPECT_TRUE(events.empty());
  h.Advance(0.2);
  EXPECT_THAT(events, ::testing::ElementsAre("loaded", "impression", "paid USD"));
  EXPECT_TRUE(seen.onMain);
  auto& local = static_cast<sdk::LocalBannerView&>(*banner);
  EXPECT_TRUE(local.loaded() && local.visible());

  events.clear();
  local.Click();
  h.Step(2);
  EXPECT_THAT(events, ::testing::ElementsAre("clicked", "opened"));
  // The page opened by the click closes by itself after about five seconds.
  h.Advance(5.1);
  EXPECT_THAT(events, ::testing::ElementsAre("clicked", "opened", "closed"));
}

// Hidden before its load, the banner reports the load alone. The first Show brings the impression,
// and hiding and showing it again adds nothing.
TEST_F(MainAdsTest, AHiddenBannerCountsItsImpressionWhenShown) {
  auto banner = ads.CreateBannerView("unit-b", sdk::AdSize::Banner(), sdk::AdPosition::Top);
  Watch(*banner);
  banner->Hide();
  banner->LoadAd({});
  h.Advance(1.1);
  EXPECT_THAT(events, ::testing::ElementsAre("loaded"));
  banner->Show();
  h.Step(2);
  EXPECT_THAT(events, ::testing::ElementsAre("loaded", "impression", "paid USD"));
  banner->Hide();
  banner->Show();
  h.Step(2);
  EXPECT_EQ(events.size(), 3u) << "one impression per load";
}

TEST_F(MainAdsTest, ADestroyedBannerReportsNothing) {
  auto banner = ads.CreateBannerView("unit-b", sdk::AdSize::Banner(), sdk::AdPosition::Top);
  Watch(*banner);
  banner->LoadAd({});
  // Destroyed while its load is still running, and two seconds is well past the time the load
  // would have ended.
  banner->Destroy();
  h.Advance(2);
  EXPECT_TRUE(events.empty());
  // Dropped by the app before its load ended: nothing either, and nothing dangles.
  auto other = ads.CreateBannerView("unit-b", sdk::AdSize::Banner(), sdk::AdPosition::Top);
  Watch(*other);
  other->LoadAd({});
  other.reset();
  h.Advance(2);
  EXPECT_TRUE(events.empty());
}

// Pixels are the size in dp times the density of 2, so a 320 by 50 banner is 640 by 100. The fixed
// sizes and explicit widths are not cut to the 400 dp screen: the leaderboard keeps its 728 dp,
// which gives 1456. Only FullWidth takes its width from the screen.
TEST_F(MainAdsTest, BannerPixelSizesFollowTheSizeAndDensity) {
  ads.config().density = 2.0f;
  ads.config().screenWidth = 400;
  struct Case {
    sdk::AdSize size;
    float w, h;
  } cases[] = {
      {sdk::AdSize::Banner(), 640, 100},
      {sdk::AdSize::MediumRectangle(), 600, 500},
      {sdk::AdSize::Leaderboard(), 1456, 180},
      {sdk::AdSize::AnchoredAdaptive(sdk::AdSize::FullWidth), 800, 126},  // 400 dp wide: 63 dp high
      {sdk::AdSize::AnchoredAdaptive(320), 640, 100},
      {sdk::AdSize::AnchoredAdaptive(1000), 2000, 180},  // capped at 90 dp
  };
  for (auto& c : cases) {
    auto b = ads.CreateBannerView("unit-b", c.size, sdk::AdPosition::Bottom);
    EXPECT_FLOAT_EQ(b->GetWidthInPixels(), c.w) << c.size.width;
    EXPECT_FLOAT_EQ(b->GetHeightInPixels(), c.h) << c.size.width;
  }
}

TEST_F(MainAdsTest, EmptyUnitIdsAndNoFillFail) {
  auto banner = ads.CreateBannerView("", sdk::AdSize::Banner(), sdk::AdPosition::Top);
  Watch(*banner);
  banner->LoadAd({});
  // An empty unit id fails within two steps, without the usual load delay.
  h.Step(2);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_THAT(events[0], ::testing::StartsWith("failed 1 "));

  // A rate of 0 makes the load fail. Unlike the empty id, this answer comes after the load delay,
  // with code 3, a null ad and an error.
  ads.config().fillRate = 0;
  std::optional<sdk::LoadAdError> error;
  std::shared_ptr<sdk::IRewardedAd> ad;
  ads.LoadRewardedAd("unit-r", {}, [&](std::shared_ptr<sdk::IRewardedAd> a, const std::optional<sdk::LoadAdError>& e) {
    ad = a;
    error = e;
  });
  h.Advance(1.1);
  EXPECT_FALSE(ad);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->code, 3);
  EXPECT_EQ(error->message, "No fill.");
}

// The same seed gives the same fills in every run.
TEST(MainAdsFill, FillsFollowTheRateAndTheSeed) {
  // Each run builds its own Harness and drops it on return, so the second run starts afresh. The
  // test uses no fixture, which leaves these as the harnesses at work.
  auto run = [] {
    test::Harness h;
    auto& ads = sdk::Local<sdk::LocalMainAds>();
    ads.config().fillRate = 0.5;
    // The delay of 0.1 is shorter than the 0.2 advance below, so a request is answered before the
    // next is made and the characters of "fills" stand in request order.
    ads.config().loadLatency = 0.1;
    std::string fills;
    for (int i = 0; i < 40; ++i) {
      ads.LoadInterstitialAd("unit-i", {}, [&](std::shared_ptr<sdk::IInterstitialAd> a, const auto&) { fills += a ? '1' : '0'; });
      h.Advance(0.2);
    }
    return fills;
  };
  std::string a = run(), b = run();
  ASSERT_EQ(a.size(), 40u);
  EXPECT_EQ(a, b);
  auto ones = std::count(a.begin(), a.end(), '1');
  // At a rate of 0.5 about 20 of the 40 loads should fill. The bounds are wide, 9 to 31, because
  // they only rule out a rate that is ignored; the exact sequence is covered by comparing the two
  // runs.
  EXPECT_GT(ones, 8);
  EXPECT_LT(ones, 32);
}

TEST_F(MainAdsTest, AnInterstitialOpensAndClosesItself) {
  auto ad = LoadInterstitial();
  ASSERT_TRUE(ad);
  Watch(*ad);
  EXPECT_TRUE(ad->CanShowAd());
  ad->Show();
  EXPECT_TRUE(ads.fullScreenAdShowing());
  // CanShowAd turns false as soon as Show is called, before any event has been delivered.
  EXPECT_FALSE(ad->CanShowAd()) << "an ad shows once";
  h.Step(2);
  EXPECT_THAT(events, ::testing::ElementsAre("opened", "impression", "paid"));
  // The ad closes itself about five seconds after opening: it is still open after 4.5 seconds more
  // and closed after a further 0.6.
  h.Advance(4.5);
  EXPECT_EQ(events.size(), 3u);
  h.Advance(0.6);
  EXPECT_THAT(events, ::testing::ElementsAre("opened", "impression", "paid", "closed"));
  EXPECT_FALSE(ads.fullScreenAdShowing());
  EXPECT_TRUE(seen.onMain);

  events.clear();
  // Showing a used ad is harmless to the app: it raises the failure event and none of the others.
  ad->Show();
  h.Step(2);
  EXPECT_THAT(events, ::testing::ElementsAre("show failed: The ad has already been shown."));
}

TEST_F(MainAdsTest, OneFullScreenAdAtATimeAndScriptedShowFailures) {
  auto first = LoadInterstitial();
  auto second = LoadInterstitial();
  ASSERT_TRUE(first && second);
  // Only the second ad is watched, so the events of the first, which does open, stay out of the
  // list.
  Watch(*second);
  first->Show();
  second->Show();
  h.Step(2);
  EXPECT_THAT(events, ::testing::ElementsAre("show failed: Another full-screen ad is being shown."));
  first.reset();  // dropped while on screen: the overlay goes with it
  EXPECT_FALSE(ads.fullScreenAdShowing());

  // The screen is free again at this point, so the scripted error is what stops the third ad. The
  // load itself is not affected by it.
  ads.config().showError = "renderer lost";
  auto third = LoadInterstitial();
  Watch(*third);
  events.clear();
  third->Show();
  h.Step(2);
  EXPECT_THAT(events, ::testing::ElementsAre("show failed: renderer lost"));
}

TEST_F(MainAdsTest, ARewardComesBeforeTheClose) {
  ads.config().rewardType = "coins";
  ads.config().rewardAmount = 5;
  std::shared_ptr<sdk::IRewardedAd> ad;
  ads.LoadRewardedAd("unit-r", {}, [&](std::shared_ptr<sdk::IRewardedAd> a, const auto&) { ad = a; });
  h.Advance(1.1);
  ASSERT_TRUE(ad);
  Watch(*ad);
  // The reward is noted in the same list as the events, which is what makes its place before
  // "closed" checkable. The cast keeps the amount a plain "5" in the text.
  ad->Show([&](const sdk::Reward& r) { Note("reward " + r.type + " " + std::to_string(static_cast<int>(r.amount))); });
  h.Advance(5.2);
  EXPECT_THAT(events, ::testing::ElementsAre("opened", "impression", "paid", "reward coins 5", "closed"));
}

TEST_F(MainAdsTest, EventsComeOnTheMainThreadOnceTheAppAsks) {
  ads.config().thread = sdk::CallbackThread::Worker;
  ads.config().initLatency = 0.1;
  // Atomic because the callback adds to it from another thread. It grows by one only when the
  // callback runs off the main thread, so a callback on the main thread would leave it at 0.
  std::atomic<int> onWorker{0};
  ads.Initialize([&](const auto&) { onWorker += !MainThread::IsMainThread(); });
  h.Advance(0.2);
  // The advance only gets the callback started. Without this wait the count could be read before
  // the worker has run it.
  sdk::WaitForWorkerCallbacks();
  EXPECT_EQ(onWorker, 1);

  // The configured thread is still Worker, so this request has to override it.
  ads.SetRaiseAdEventsOnMainThread(true);
  Seen main;
  ads.Initialize([&](const auto&) { main.Hit(); });
  h.Step(2);
  EXPECT_EQ(main.calls, 1);
  EXPECT_TRUE(main.onMain);
}

TEST_F(MainAdsTest, TheAdInspectorClosesWithoutError) {
  // Two layers: the outer optional tells whether the callback ran, the inner one whether it
  // brought an error.
  std::optional<std::optional<sdk::AdError>> closed;
  ads.OpenAdInspector([&](const std::optional<sdk::AdError>& e) { closed = e; });
  h.Step(2);
  ASSERT_TRUE(closed);
  EXPECT_FALSE(*closed);
}

}  // namespace
