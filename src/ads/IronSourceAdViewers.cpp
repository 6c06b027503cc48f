/*
 * Runs the second network's interstitials on top of its SDK, and passes banner calls on to the
 * same SDK. Start subscribes to the SDK's events; most of the handlers only log, but the
 * completion of initialization sets the flag that IsInitialized reports, and the closing of an ad
 * loads the next one. ShowInterstitialAd enforces a minimum time between ads, then shows a ready
 * ad or asks for a load. Since only the event sets the flag, the subscription must be in place
 * before initialization completes.
 */
#include "ads/IronSourceAdViewers.h"

#include "services/core/Log.h"
#include "ads/AdsHandler.h"
#include "engine/core/strings.h"
#include "engine/sdk/sdk.h"

namespace game::ZizuVazUdivaz::Modules::Ads::Scripts {

namespace sdk = engine::sdk;
using Self = IronSourceInterstitialAdViewer;

// Serves as the initial value of _appKey, so the setting is read once, when the viewer is
// constructed.
std::string IronSourceInterstitialAdViewer::DefaultAppKey() { return sdk::Settings().secondAds.appKey; }

// The delegates are built anew on each call, so removal relies on two delegates bound to the same
// object and method comparing equal. A handler added here as a lambda could not be matched that
// way. A new event needs a line in both branches.
void IronSourceInterstitialAdViewer::Subscribe(bool on) {
  auto& ads = sdk::SecondAds();
  using engine::Delegate;
  auto init = Delegate<void()>::Bind(this, &Self::SdkInitializationCompleted);
  auto impression = Delegate<void(const sdk::ImpressionData&)>::Bind(this, &Self::ImpressionDataReady);
  auto ready = Delegate<void(const sdk::SecondAdInfo&)>::Bind(this, &Self::InterstitialReady);
  auto failed = Delegate<void(const sdk::SecondAdError&)>::Bind(this, &Self::InterstitialLoadFailed);
  auto opened = Delegate<void(const sdk::SecondAdInfo&)>::Bind(this, &Self::InterstitialOpened);
  auto closed = Delegate<void(const sdk::SecondAdInfo&)>::Bind(this, &Self::InterstitialClosed);
  if (on) {
    ads.OnSdkInitializationCompleted += init;
    ads.OnImpressionDataReady += impression;
    ads.OnInterstitialAdReady += ready;
    ads.OnInterstitialAdLoadFailed += failed;
    ads.OnInterstitialAdOpened += opened;
    ads.OnInterstitialAdClosed += closed;
  } else {
    ads.OnSdkInitializationCompleted -= init;
    ads.OnImpressionDataReady -= impression;
    ads.OnInterstitialAdReady -= ready;
    ads.OnInterstitialAdLoadFailed -= failed;
    ads.OnInterstitialAdOpened -= opened;
    ads.OnInterstitialAdClosed -= closed;
  }
  subscribed_ = on;
}

void IronSourceInterstitialAdViewer::Start() {
  Subscribe(true);
  if (_validateIntegration) {
    Log::ToConsole("ValidateIntegration Was Called", true);
    sdk::SecondAds().ValidateIntegration();
  }
  // This only sets the metadata; the suite itself is launched from SdkInitializationCompleted.
  if (_enableTestSuite) {
    Log::ToConsole("Enabling Test Suit", true);
    sdk::SecondAds().SetMetaData("is_test_suite", "enable");
  }
}

void IronSourceInterstitialAdViewer::OnDestroy() {
  // The delegates point at this object, so they must be gone before it is. If Start never ran,
  // nothing was added and there is nothing to remove.
  if (subscribed_) Subscribe(false);
}

void IronSourceInterstitialAdViewer::OnApplicationPause(bool paused) { sdk::SecondAds().OnApplicationPause(paused); }

// With an empty key the SDK is not started and the caller gets no result: isInitialized_ stays
// false, and IronSourceInitializer, which polls it, ends in its timeout.
void IronSourceInterstitialAdViewer::InitializeIronSource() {
  if (_appKey.empty()) {
    engine::log::Error("App key should not be null");
    return;
  }
  sdk::SecondAds().Init(_appKey, {sdk::SecondAdUnit::Interstitial});
  Log::ToConsole("Initializing the second ad network for interstitials.", true);
}

void IronSourceInterstitialAdViewer::SdkInitializationCompleted() {
  Log::ToConsole("Second ad network initialization completed.", true);
  isInitialized_ = true;
  if (_enableTestSuite) {
    Log::ToConsole("Launching Test Suit", true);
    sdk::SecondAds().LaunchTestSuite();
  }
}

void IronSourceInterstitialAdViewer::ImpressionDataReady(const sdk::ImpressionData& data) {
  Log::ToConsole("Impression data: " + data.adNetwork + " " + data.adUnit + " | " + data.allData, true);
}

void IronSourceInterstitialAdViewer::InterstitialReady(const sdk::SecondAdInfo& info) {
  Log::ToConsole("Interstitial ready: " + info.ToString(), true);
}

// There is no retry here. The next ShowInterstitialAd that passes the spacing check and finds no
// ad ready asks for a new load.
void IronSourceInterstitialAdViewer::InterstitialLoadFailed(const sdk::SecondAdError& error) {
  Log::ToConsole("Interstitial failed to load: " + error.ToString(), true);
}

void IronSourceInterstitialAdViewer::InterstitialOpened(const sdk::SecondAdInfo& info) {
  Log::ToConsole("Interstitial opened: " + info.ToString(), true);
}

void IronSourceInterstitialAdViewer::InterstitialClosed(const sdk::SecondAdInfo& info) {
  Log::ToConsole("Interstitial closed: " + info.ToString(), true);
  // A loaded interstitial serves for one showing, so the next is requested as soon as this one
  // closes.
  LoadInterstitialAd();
}

void IronSourceInterstitialAdViewer::LoadInterstitialAd() {
  sdk::SecondAds().LoadInterstitial();
  Log::ToConsole("Loading the interstitial ad.", true);
}

bool IronSourceInterstitialAdViewer::IsInterstitialReady() { return sdk::SecondAds().IsInterstitialReady(); }

void IronSourceInterstitialAdViewer::ShowInterstitialAd() {
  float now = static_cast<float>(engine::Time::time());
  // Without a facade the spacing falls back to 90 seconds. With the last ad at 100 and the clock
  // at 150, 50 seconds have passed and the call is refused; at 190 exactly 90 have passed and it
  // goes on. The mark starts at 0, so the first ad waits for the clock to reach the spacing.
  float spacing = AdsHandler::Instance() ? AdsHandler::Instance()->TimeBetweenInterstitialAdInSecs : 90.0f;
  float passed = now - _lastInterstitialShownTime;
  if (passed < spacing) {
    Log::ToConsole("Interstitial Ad is NOT shown as time passed since last ad is only " + engine::ToString(passed) +
                       " secs < " + engine::ToString(spacing) + " secs",
                   true);
    return;
  }
  if (IsInterstitialReady()) {
    // The mark moves when the ad is requested, not when it opens, so a showing that fails in the
    // SDK still starts a new waiting period.
    _lastInterstitialShownTime = now;
    sdk::SecondAds().ShowInterstitial();
    Log::ToConsole("Showing interstitial ad.");
  } else {
    Log::ToConsole("Interstitial was not ready");
    // The mark is left alone here, so a later call can show the ad as soon as it has loaded.
    LoadInterstitialAd();
  }
}

// The four banner methods keep no state, so loading before showing is up to the caller.
void IronSourceInterstitialAdViewer::LoadBannerAd() {
  sdk::SecondAds().LoadBanner(sdk::SecondBannerSize::Banner(), sdk::SecondBannerPosition::Top);
  Log::ToConsole("Loading the banner.", true);
}
void IronSourceInterstitialAdViewer::ShowBannerAd() {
  sdk::SecondAds().DisplayBanner();
  Log::ToConsole("Showing the banner.", true);
}
void IronSourceInterstitialAdViewer::HideBannerAd() {
  sdk::SecondAds().HideBanner();
  Log::ToConsole("Hiding the banner.", true);
}
void IronSourceInterstitialAdViewer::DestroyBannerAd() {
  sdk::SecondAds().DestroyBanner();
  Log::ToConsole("Destroying the banner.", true);
}

}  // namespace game::ZizuVazUdivaz::Modules::Ads::Scripts
