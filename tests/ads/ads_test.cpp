#include <gtest/gtest.h>

#include "ads/AdMobInitializer.h"
#include "ads/ConsentFormInitializer.h"
#include "services/initializer/modules/InternetConnectivityInitializer.h"
#include "ads/IronSourceInitializer.h"
#include "ads/AdsHandler.h"
#include "ads/CustomAdManager.h"
#include "engine/sdk/sdk.h"
#include "engine/testing/harness.h"

using namespace engine;
using namespace game::ZizuVazUdivaz::Modules::Ads::Scripts;
namespace M = game::ZizuVazUdivaz::Initializer::Modules;
using game::AdLoadState;
using game::CustomAdManager;

namespace {

// The facade with its gate opened by hand-made consent and main-network modules.
class Ads : public ::testing::Test {
 protected:
  void SetUp() override {
    // Tests below count on these values: a load is answered after 0.5 s and a shown ad closes
    // after 3 s.
    auto& ma = sdk::Local<sdk::LocalMainAds>().config();
    ma.initLatency = 0.1;
    ma.loadLatency = 0.5;
    ma.showSeconds = 3;
    handler = GameObject::Create("AdsHandler")->AddComponent<AdsHandler>();
    h.Step();
  }
  void OpenGate() {
    auto* consent = GameObject::Create("Consent")->AddComponent<M::ConsentFormInitializer>();
    consent->set_IsInitialized(true);
    consent->CanRequestAds = true;
    GameObject::Create("AdMob")->AddComponent<M::AdMobInitializer>()->set_IsInitialized(true);
    h.Step(2);
    ASSERT_TRUE(handler->IsInitialized());
  }
  AdMobInterstitialAdViewer* Interstitial() {
    auto* v = GameObject::Create("Interstitial")->AddComponent<AdMobInterstitialAdViewer>();
    handler->InterstitialAdViewer = v;
    return v;
  }
  test::Harness h;
  AdsHandler* handler = nullptr;
};

// The first calls run with no viewer at all, the later ones with a viewer behind a closed gate.
// Five seconds outlast the 2 s wait before a first load, so a request that slipped through would
// show in the count.
TEST_F(Ads, RequestsBeforeAnyViewerOrGateAreSkippedSafely) {
  handler->ShowInterstitialAd();
  handler->LoadInterstitialAd();
  handler->LoadBannerAd();
  handler->ShowBannerAd();
  handler->HideBannerAd();
  EXPECT_FALSE(handler->IsBannerAdShowing());
  EXPECT_EQ(handler->BannerSize(), (std::pair<float, float>{0, 0}));
  auto* v = Interstitial();
  handler->ShowInterstitialAd();
  h.Advance(5);
  EXPECT_EQ(v->adLoadState(), AdLoadState::None) << "the closed gate keeps requests away from the viewer";
  EXPECT_EQ(sdk::Local<sdk::LocalMainAds>().loadsRequested(), 0);
}

// CanRequestAds is left at its default, unlike in OpenGate: the gate is expected to follow the two
// initialized flags.
TEST_F(Ads, TheGateOpensOnConsentAndTheMainNetworkTogether) {
  auto* consent = GameObject::Create("Consent")->AddComponent<M::ConsentFormInitializer>();
  auto* admob = GameObject::Create("AdMob")->AddComponent<M::AdMobInitializer>();
  consent->set_IsInitialized(true);
  h.Step(3);
  EXPECT_FALSE(handler->IsInitialized()) << "consent alone";
  admob->set_IsInitialized(true);
  h.Step();
  EXPECT_TRUE(handler->IsInitialized());
}

// No consent or AdMob module exists here, so nothing else can have opened the gate.
TEST_F(Ads, TheGateOpensOnTheSecondNetworkAlone) {
  auto* iron = GameObject::Create("IronSource")->AddComponent<M::IronSourceInitializer>();
  h.Step(3);
  EXPECT_FALSE(handler->IsInitialized());
  iron->set_IsInitialized(true);
  h.Step();
  EXPECT_TRUE(handler->IsInitialized());
}

TEST_F(Ads, ALaterFacadeDestroysItselfAndTheFirstStays) {
  auto* copy = GameObject::Create("AdsHandler 2")->AddComponent<AdsHandler>();
  // Taken before the step, because the copy's raw pointer may not be used once it has destroyed
  // itself.
  Ref<GameObject> copyObject(copy->gameObject());
  h.Step(2);
  EXPECT_FALSE(copyObject);
  EXPECT_EQ(AdsHandler::Instance(), handler);
}

// Requests at set game times after the viewer was made (its creation counts as the last show).
TEST_F(Ads, InterstitialsKeepNinetySecondsApart) {
  OpenGate();
  double t0 = Time::time();
  auto* v = Interstitial();
  v->LoadInterstitialAd();
  struct Case {
    double at;
    bool shown;
  };
  // At 30 s the viewer is too young; 91 s is past the limit and shows. 150 s is just 59 s after
  // that show, while 200 s is 109 s after it. The refusal at 150 s does not restart the count.
  std::vector<Case> cases = {{0, false}, {30, false}, {91, true}, {150, false}, {200, true}};
  int shows = 0;
  for (const Case& c : cases) {
    // Advancing by the difference to an absolute time keeps steps from adding up to a drift.
    h.Advance(t0 + c.at - Time::time());
    // With an ad known to be loaded, a refusal can only come from the spacing rule. The request at
    // 0 s is left out, as its load is still under way.
    if (c.at > 0) ASSERT_EQ(v->adLoadState(), AdLoadState::Loaded) << "at " << c.at;
    // Cleared for each request, or the line from an earlier show would count again.
    h.ClearLog();
    handler->ShowInterstitialAd();
    bool shown = h.LogContains("Showing interstitial ad.");
    EXPECT_EQ(shown, c.shown) << "request at " << c.at << " s";
    if (!shown && c.at > 0) EXPECT_TRUE(h.LogContains("Interstitial Ad is NOT shown as time passed since last ad is only"));
    shows += shown;
  }
  EXPECT_EQ(shows, 2);
}

TEST_F(Ads, AClosedInterstitialReloadsFiveSecondsLater) {
  OpenGate();
  auto* v = Interstitial();
  // Puts the last show far in the past, so the ninety-second rule does not block this one.
  v->LastInterstitialShownTime = -1000;
  v->LoadInterstitialAd();
  h.Advance(3);
  ASSERT_EQ(v->adLoadState(), AdLoadState::Loaded);
  handler->ShowInterstitialAd();
  int loads = sdk::Local<sdk::LocalMainAds>().loadsRequested();
  h.Advance(3.1);  // the test ad closes itself after 3 s
  EXPECT_EQ(v->adLoadState(), AdLoadState::Loading) << "the reload is asked for at once";
  // The ad closed about 3 s after the show, so the reload is due near 8 s. This stops at 7.9 s,
  // the next step at 8.2 s.
  h.Advance(4.8);
  EXPECT_EQ(sdk::Local<sdk::LocalMainAds>().loadsRequested(), loads) << "but waits 5 s";
  h.Advance(0.3);
  EXPECT_EQ(sdk::Local<sdk::LocalMainAds>().loadsRequested(), loads + 1);
}

// The first request finds no ad and starts a load; the second finds that load pending and must not
// add another. 1.9 s and 2.1 s lie on either side of the 2 s wait.
TEST_F(Ads, ShowRequestsBeforeALoadStartOneAndShowNothing) {
  OpenGate();
  auto* v = Interstitial();
  handler->ShowInterstitialAd();
  EXPECT_TRUE(h.LogContains("Interstitial ad is not loaded yet. Loading Now!!"));
  EXPECT_EQ(v->adLoadState(), AdLoadState::Loading);
  h.ClearLog();
  handler->ShowInterstitialAd();
  EXPECT_TRUE(h.LogContains("Interstitial ad is not ready yet."));
  h.Advance(1.9);
  EXPECT_EQ(sdk::Local<sdk::LocalMainAds>().loadsRequested(), 0) << "the first load waits 2 s; no second load";
  h.Advance(0.2);
  EXPECT_EQ(sdk::Local<sdk::LocalMainAds>().loadsRequested(), 1);
}

TEST_F(Ads, OfflineFirstLoadLeavesTheStateAlone) {
  M::InternetConnectivityInitializer::HasInternet = false;
  auto* v = Interstitial();
  v->LoadInterstitialAd();
  EXPECT_EQ(v->adLoadState(), AdLoadState::None);
  // The flag is static and would otherwise stay offline for later tests. The check above is an
  // EXPECT, so this line is reached even when it fails.
  M::InternetConnectivityInitializer::HasInternet = true;
}

TEST(AdBackOff, DelaysGrowAfterFiveFailuresAndStopAfterTwenty) {
  test::Harness h;
  struct Case {
    int failures;
    float delay;
  };
  // With a base of 10 the delay stays at 10 through the fifth failure, then grows by 10 with each
  // further one: the 7th gives 10 + 2 * 10 = 30, the 20th 10 + 15 * 10 = 160. From there the
  // answer is -999 in place of a delay.
  for (Case c : std::vector<Case>{{1, 10}, {5, 10}, {6, 20}, {7, 30}, {20, 160}, {21, -999}}) {
    EXPECT_EQ(ReloadDelayAfterFailures(c.failures, 10, ""), c.delay) << c.failures << " failures";
  }
  EXPECT_TRUE(h.LogContains("Ad Failed Retry Delay is increased to 20 secs as ad has failed consequently 6 times"));
  EXPECT_TRUE(h.LogContains("Ad has failed 21 times. Ad Failed Retry Delay is set to -999f"));
}

// Counted from the call, the first request goes out at 2 s and fails at 2.5 s, so the retry is due
// at 12.5 s. The checks at 12.3 s and 12.8 s enclose it. That retry fails at about 13 s; the next
// goes out near 23 s with ads available again, and its success sets the counter back to 0.
TEST_F(Ads, FailedLoadsAreRetriedEveryTenSecondsAtFirst) {
  OpenGate();
  sdk::Local<sdk::LocalMainAds>().config().fillRate = 0;
  auto* v = Interstitial();
  v->LoadInterstitialAd();
  h.Advance(3);  // 2 s delay, 0.5 s to answer
  EXPECT_EQ(v->adFailedRetryCounter(), 1);
  EXPECT_EQ(v->adLoadState(), AdLoadState::Loading) << "the reload is under way, waiting out its delay";
  h.Advance(9.3);
  EXPECT_EQ(sdk::Local<sdk::LocalMainAds>().loadsRequested(), 1) << "the retry waits 10 s";
  h.Advance(0.5);
  EXPECT_EQ(sdk::Local<sdk::LocalMainAds>().loadsRequested(), 2);
  h.Advance(0.6);
  EXPECT_EQ(v->adFailedRetryCounter(), 2);
  sdk::Local<sdk::LocalMainAds>().config().fillRate = 1;
  h.Advance(11);
  EXPECT_EQ(v->adLoadState(), AdLoadState::Loaded);
  EXPECT_EQ(v->adFailedRetryCounter(), 0);
}

// This viewer is not attached to the facade and is not told to load; it starts by itself once the
// gate is open. The reward is checked right after the show and again at 3.5 s, when the 3 s ad has
// ended.
TEST_F(Ads, ARewardIsGivenOnlyWhenTheAdHasBeenWatched) {
  OpenGate();
  auto* v = GameObject::Create("Rewarded")->AddComponent<RewardedAdViewer>();
  int rewards = 0;
  v->OnRewardEarned.AddListener([&rewards] { ++rewards; });
  EXPECT_FALSE(v->ShowRewardedAd()) << "nothing loaded yet";
  h.Advance(1);
  ASSERT_TRUE(v->IsAdLoaded()) << "loads once the gate is open";
  EXPECT_TRUE(v->ShowRewardedAd());
  EXPECT_EQ(rewards, 0);
  h.Advance(3.5);
  EXPECT_EQ(rewards, 1);
  EXPECT_TRUE(h.LogContains("User has earned the reward. Reward type : reward Reward amount : 1"));
}

// --- banner policy ------------------------------------------------------------------------

class Banners : public Ads {
 protected:
  void SetUp() override {
    Ads::SetUp();
    house = GameObject::Create("CustomAdManager")->AddComponent<CustomAdManager>();
    house->customBannerRoot = GameObject::Create("HouseBanner");
    house->customBannerRoot->SetActive(false);
    auto* admob = GameObject::Create("AdMob")->AddComponent<M::AdMobInitializer>();
    banner = GameObject::Create("Banner")->AddComponent<AdMobBannerAdViewer>();
    // The viewer is wired to both the module and the facade before the module counts as
    // initialized, so the gate does not open on a missing banner.
    admob->_adMobBannerAdViewer = banner;
    handler->BannerAdViewer = banner;
    GameObject::Create("Consent")->AddComponent<M::ConsentFormInitializer>()->set_IsInitialized(true);
    admob->set_IsInitialized(true);
    h.Step(2);
  }
  // Needs a view as well as the showing flag, so a flag without a loaded banner does not count as
  // live.
  bool Live() const { return banner->bannerView() && banner->IsShowing(); }
  bool House() const { return house->IsShowingCustomBanner(); }
  // Despite the name this lasts for all loads until FillNext sets the rate back.
  void FailNext() { sdk::Local<sdk::LocalMainAds>().config().fillRate = 0; }
  void FillNext() { sdk::Local<sdk::LocalMainAds>().config().fillRate = 1; }
  CustomAdManager* house = nullptr;
  AdMobBannerAdViewer* banner = nullptr;
};

TEST_F(Banners, BeforeAnyLiveBannerTheHouseBannerServes) {
  handler->ShowBannerAd();
  h.Step(2);
  EXPECT_TRUE(House());
  EXPECT_TRUE(h.LogContains("No live banner ready — showing custom fallback"));
}

TEST_F(Banners, AFirstFailureFallsBackAtOnceAndRetriesEveryTenSeconds) {
  FailNext();
  banner->StartLoadingAndShowAd();
  h.Advance(1.2);
  EXPECT_FALSE(banner->IsLiveBannerReady());
  EXPECT_TRUE(House());
  EXPECT_TRUE(banner->isRetryScheduled);
  int loads = sdk::Local<sdk::LocalMainAds>().loadsRequested();
  FillNext();
  // The failure came about 0.5 s after the start, so the retry goes out near 10.5 s and is
  // answered near 11 s; this stops at 11.8 s.
  h.Advance(10.6);
  EXPECT_GT(sdk::Local<sdk::LocalMainAds>().loadsRequested(), loads);
  EXPECT_TRUE(banner->IsLiveBannerReady());
  EXPECT_TRUE(Live());
  EXPECT_FALSE(House()) << "the live banner takes over";
}

// A successful load adds one to the count and a failure takes one away, and the banner is ready
// while it is above zero. Two loads and a failure go 1, 2, 1, so the banner stays and no retry is
// needed.
TEST_F(Banners, TheReadyCountKeepsALiveBannerThroughASingleFailure) {
  banner->StartLoadingAndShowAd();
  h.Advance(1.2);
  ASSERT_EQ(banner->liveBannerReadyCount(), 1);
  banner->ReloadAd();
  h.Advance(1.2);
  EXPECT_EQ(banner->liveBannerReadyCount(), 2);
  FailNext();
  banner->ReloadAd();
  h.Advance(1.2);
  EXPECT_EQ(banner->liveBannerReadyCount(), 1);
  EXPECT_TRUE(banner->IsLiveBannerReady());
  EXPECT_TRUE(Live());
  EXPECT_FALSE(banner->isRetryScheduled) << "a still-cached banner schedules no retry";
}

// After one load the first failure brings the count to 0: the banner is no longer ready, yet
// remains on screen. The second failure replaces it with the house banner.
TEST_F(Banners, TwoFailuresInARowAfterALoadHandOverToTheHouseBanner) {
  banner->StartLoadingAndShowAd();
  h.Advance(1.2);
  FailNext();
  banner->ReloadAd();
  h.Advance(1.2);
  EXPECT_FALSE(banner->IsLiveBannerReady());
  EXPECT_TRUE(Live()) << "one failure changes nothing on screen";
  EXPECT_FALSE(House());
  banner->ReloadAd();
  h.Advance(1.2);
  EXPECT_FALSE(Live());
  EXPECT_TRUE(House());
}

TEST_F(Banners, ALiveBannerThatLoadsWhileBannersAreHiddenStaysHidden) {
  banner->StartLoadingAndShowAd();
  // Hidden while the load is still pending, so the answer arrives when banners are not wanted.
  handler->HideBannerAd();
  h.Advance(1.2);
  EXPECT_TRUE(banner->IsLiveBannerReady());
  EXPECT_FALSE(Live());
  EXPECT_TRUE(h.LogContains("🚫 Banner loaded but hidden due to exclusions."));
  handler->ShowBannerAd();
  // Checked without advancing time: the banner kept from the hidden load appears, with no new load
  // to wait for.
  EXPECT_TRUE(Live());
}

TEST_F(Banners, ConnectivityHandlersAreAttachedOnceHoweverOftenLoadingStarts) {
  banner->StartLoadingAndShowAd();
  banner->StartLoadingAndShowAd();
  // The event is raised once, so a handler attached twice would log the line twice.
  M::InternetConnectivityInitializer::OnInternetLost().Invoke();
  EXPECT_EQ(h.LogCount("📴 Internet lost — checking banner state..."), 1);
}

}  // namespace
