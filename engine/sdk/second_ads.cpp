/*
 * Simulates an ad network with timers, a seeded random fill and flags. Init stores the ad units
 * and, after a delay, marks the SDK as started; loads fail until then. An interstitial goes from
 * loading to ready to showing and back, and a show uses up the loaded ad. Banners use a generation
 * number so that outdated loads stay silent. Most results pass through Raise, which pairs a state
 * change with the signal that announces it.
 */
#include "engine/sdk/second_ads.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/strings.h"
#include "engine/sdk/overlay.h"

namespace engine::sdk {

std::string_view ToString(SecondAdUnit u) {
  switch (u) {
    case SecondAdUnit::RewardedVideo: return "rewardedvideo";
    case SecondAdUnit::Interstitial: return "interstitial";
    case SecondAdUnit::Offerwall: return "offerwall";
    case SecondAdUnit::Banner: return "banner";
  }
  return "";
}

std::string SecondAdInfo::ToString() const {
  return "adUnit: " + adUnit + ", adNetwork: " + adNetwork + ", instanceName: " + instanceName +
         ", auctionId: " + auctionId + ", revenue: " + engine::ToString(revenue);
}

std::string SecondAdError::ToString() const { return "code: " + std::to_string(code) + ", description: " + description; }

LocalSecondAds::LocalSecondAds(SecondAdsSettings s) : s_(std::move(s)), rng_(s_.seed) {}

template <class... A, class... V>
void LocalSecondAds::Raise(double latency, std::function<void()> apply, Signal<A...>& signal, V... values) {
  // The values are captured by copy because the caller's locals are gone when a delayed signal
  // fires. The signal is held by reference, so it has to be a member of this object and not a
  // temporary.
  Answer(latency, s_.thread, std::move(apply), [&signal, values...] { signal.Invoke(values...); });
}

bool LocalSecondAds::Fills() {
  // The generator yields 32 bits, and dividing by 2^32 gives a number from 0 up to but not
  // including 1. A fill rate of 1 therefore fills each time and 0 not once. A draw of 2147483648
  // becomes 0.5, which fills at a rate of 0.6.
  double r = static_cast<double>(rng_()) / 4294967296.0;
  return r < s_.fillRate;
}

SecondAdInfo LocalSecondAds::Info(std::string_view unit) const {
  // Interstitial and banner loads advance the same counter, so the third load of either kind is
  // "local-3".
  return {std::string(unit), "LocalTestAds", "local", "local-" + std::to_string(auction_), s_.revenue};
}

void LocalSecondAds::Init(std::string appKey, const std::vector<SecondAdUnit>& units) {
  // Returns before any flag is set, so a later Init with a key still works.
  if (appKey.empty()) {
    log::Error("Second ad network: the app key is empty; the SDK does not start");
    return;
  }
  if (initializing_ || initialized_) {
    log::Warning("Second ad network: already initialising; the second Init is ignored");
    return;
  }
  // Stays true after the start completes, which is what blocks a second Init and lets
  // ValidateIntegration tell that a key was given.
  initializing_ = true;
  units_ = units;
  log::Debug("Second ad network: initialising local test ads");
  Raise(s_.initLatency, [this] { initialized_ = true; }, OnSdkInitializationCompleted);
}

void LocalSecondAds::ValidateIntegration() {
  log::Debug(std::string("Second ad network integration: local test ads; app key ") +
            (initializing_ ? "given" : "not given yet") + ", " + std::to_string(units_.size()) + " ad unit(s)");
}

void LocalSecondAds::SetMetaData(std::string key, std::string value) { meta_[std::move(key)] = std::move(value); }

void LocalSecondAds::LaunchTestSuite() {
  auto it = meta_.find("is_test_suite");
  // The metadata has to be set before this call. Its value is compared without regard to case, so
  // "Enable" works as well.
  if (!initialized_ || it == meta_.end() || ToLower(it->second) != "enable") {
    log::Warning("Second ad network: the test suite needs the \"is_test_suite\" metadata and a started SDK");
    return;
  }
  testSuiteOpen_ = true;
  log::Debug("Second ad network: test suite opened (local stand-in)");
}

void LocalSecondAds::OnApplicationPause(bool paused) { paused_ = paused; }

void LocalSecondAds::LoadInterstitial() {
  bool hasUnit = std::find(units_.begin(), units_.end(), SecondAdUnit::Interstitial) != units_.end();
  if (!initialized_ || !hasUnit) {
    SecondAdError e{510, initialized_ ? "Interstitial was not part of the initialisation" : "The SDK is not initialised"};
    Raise(0, {}, OnInterstitialAdLoadFailed, e);
    return;
  }
  // No extra event is raised: the load already under way reports for both calls.
  if (loading_) return;
  // A ready ad is announced again without a new draw or auction number.
  if (interstitialReady_) {
    Raise(0, {}, OnInterstitialAdReady, Info("interstitial"));
    return;
  }
  loading_ = true;
  ++auction_;
  // Decided at the call and not when the delay ends, so the order of the load calls fixes which
  // seeded draw each one gets.
  bool fills = Fills();
  auto apply = [this, fills] {
    loading_ = false;
    interstitialReady_ = fills;
  };
  if (fills) Raise(s_.loadLatency, apply, OnInterstitialAdReady, Info("interstitial"));
  else Raise(s_.loadLatency, apply, OnInterstitialAdLoadFailed, SecondAdError{509, "No ads to show"});
}

void LocalSecondAds::ShowInterstitial(std::string placement) {
  SecondAdInfo info = Info("interstitial");
  if (!interstitialReady_ || showing_) {
    Raise(0, {}, OnInterstitialAdShowFailed, SecondAdError{509, showing_ ? "An ad is being shown" : "No ads to show"}, info);
    return;
  }
  // Used up before the scripted error is checked, so a failed show also needs a new load.
  interstitialReady_ = false;
  if (!s_.showError.empty()) {
    Raise(0, {}, OnInterstitialAdShowFailed, SecondAdError{520, s_.showError}, info);
    return;
  }
  // Set at once and not in a delayed step, so a second show before the opened event is turned
  // down.
  showing_ = true;
  log::Debug("Showing a local test interstitial of the second ad network");
  ImpressionData data{info.auctionId, info.adUnit, info.adNetwork, placement.empty() ? "DefaultInterstitial" : placement,
                      info.instanceName, info.revenue, ""};
  // The placement is the caller's text. The replace handler substitutes invalid UTF-8, where the
  // default handler would throw.
  data.allData = nlohmann::json{{"auctionId", data.auctionId}, {"adUnit", data.adUnit}, {"adNetwork", data.adNetwork},
                                {"placement", data.placement}, {"instanceName", data.instanceName},
                                {"revenue", data.revenue}}
                     .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  Raise(0, {}, OnInterstitialAdOpened, info);
  Raise(0, {}, OnInterstitialAdShowSucceeded, info);
  Raise(0, {}, OnImpressionDataReady, data);
  if (OverlaysEnabled()) {
    std::weak_ptr<int> alive = life();
    // The overlay may call back after this object is gone, so the life token is tested before any
    // member is used. showing_ is cleared ahead of the closed signal, which lets a handler show
    // the next ad.
    ShowTestAd("Test ad", [this, alive, info] {
      if (!alive.expired()) Raise(0, [this] { showing_ = false; }, OnInterstitialAdClosed, info);
    });
  } else {
    Raise(s_.showSeconds, [this] { showing_ = false; }, OnInterstitialAdClosed, info);
  }
}

void LocalSecondAds::LoadBanner(SecondBannerSize size, SecondBannerPosition position) {
  bool hasUnit = std::find(units_.begin(), units_.end(), SecondAdUnit::Banner) != units_.end();
  if (!initialized_ || !hasUnit) {
    SecondAdError e{510, initialized_ ? "Banner was not part of the initialisation" : "The SDK is not initialised"};
    Raise(0, {}, OnBannerAdLoadFailed, e);
    return;
  }
  bannerSize_ = size;
  bannerPosition_ = position;
  // Each load and each destroy advances the number. If a load takes 1 and DestroyBanner makes it
  // 2, the delayed step finds 1 != 2 and drops its result; a newer load displaces an older one in
  // the same way.
  int generation = ++bannerGeneration_;
  ++auction_;
  bool fills = Fills();
  auto keep = std::make_shared<bool>(false);
  auto apply = [this, generation, fills, keep] {
    *keep = generation == bannerGeneration_;
    // A load without a fill leaves the flag alone, so a banner loaded earlier stays loaded.
    if (*keep && fills) bannerLoaded_ = true;
  };
  // A banner destroyed meanwhile reports nothing.
  Answer(s_.loadLatency, s_.thread, apply, [this, keep, fills, info = Info("banner")] {
    if (!*keep) return;
    if (fills) OnBannerAdLoaded.Invoke(info);
    else OnBannerAdLoadFailed.Invoke(SecondAdError{606, "No ads to show"});
  });
}

// Visibility is kept apart from loading: hiding before a load finishes holds for the banner that
// arrives, and DestroyBanner leaves the choice as it was.
void LocalSecondAds::DisplayBanner() { bannerVisible_ = true; }
void LocalSecondAds::HideBanner() { bannerVisible_ = false; }
void LocalSecondAds::DestroyBanner() {
  ++bannerGeneration_;
  bannerLoaded_ = false;
}

}  // namespace engine::sdk
