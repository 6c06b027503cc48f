#pragma once
// The second ad network: initialisation with an app key and ad units, integration check,
// metadata, test suite, impression data, interstitials, a 320x50 banner, pause forwarding.
// The local stand-in serves test ads like the main network's (delay, fill rate, seed,
// self-closing shows); every event arrives through the main-thread queue unless scripted
// otherwise.
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "engine/sdk/common.h"

namespace engine::sdk {

enum class SecondAdUnit { RewardedVideo, Interstitial, Offerwall, Banner };
std::string_view ToString(SecondAdUnit u);

// Which ad the second network served.
struct SecondAdInfo {
  std::string adUnit;  // "interstitial", "banner"
  std::string adNetwork;
  std::string instanceName;
  std::string auctionId;
  double revenue = 0;
  std::string ToString() const;
};
// Why a second-network ad step failed.
struct SecondAdError {
  int code = 0;
  std::string description;
  std::string ToString() const;
};
// What the second network reports for an impression.
struct ImpressionData {
  std::string auctionId, adUnit, adNetwork, placement, instanceName;
  double revenue = 0;
  std::string allData;  // the whole record as JSON text
};

// A second-network banner's size.
struct SecondBannerSize {
  int width = 320;
  int height = 50;
  static SecondBannerSize Banner() { return {320, 50}; }
};
enum class SecondBannerPosition { Top, Bottom };

// The second ad network: initialisation, interstitials and banners.
class ISecondAds {
 public:
  virtual ~ISecondAds() = default;
  virtual void Init(std::string appKey, const std::vector<SecondAdUnit>& units) = 0;
  virtual void ValidateIntegration() = 0;
  virtual void SetMetaData(std::string key, std::string value) = 0;
  virtual void LaunchTestSuite() = 0;
  virtual void OnApplicationPause(bool paused) = 0;

  virtual void LoadInterstitial() = 0;
  virtual bool IsInterstitialReady() const = 0;
  virtual void ShowInterstitial(std::string placement = "") = 0;

  virtual void LoadBanner(SecondBannerSize size, SecondBannerPosition position) = 0;
  virtual void DisplayBanner() = 0;
  virtual void HideBanner() = 0;
  virtual void DestroyBanner() = 0;

  Signal<> OnSdkInitializationCompleted;
  Signal<const ImpressionData&> OnImpressionDataReady;
  Signal<const SecondAdInfo&> OnInterstitialAdReady;
  Signal<const SecondAdError&> OnInterstitialAdLoadFailed;
  Signal<const SecondAdInfo&> OnInterstitialAdOpened;
  Signal<const SecondAdInfo&> OnInterstitialAdShowSucceeded;
  Signal<const SecondAdError&, const SecondAdInfo&> OnInterstitialAdShowFailed;
  Signal<const SecondAdInfo&> OnInterstitialAdClicked;
  Signal<const SecondAdInfo&> OnInterstitialAdClosed;
  Signal<const SecondAdInfo&> OnBannerAdLoaded;
  Signal<const SecondAdError&> OnBannerAdLoadFailed;
};

// The app key, delays, fill rate and failures of the local second network.
struct SecondAdsSettings {
  // The key the network issued for this app (the app reads it from here).
  std::string appKey = "a4f08b2e6";
  double initLatency = 0.5;
  double loadLatency = 1.0;
  double fillRate = 1.0;
  uint32_t seed = 2;
  double showSeconds = 5.0;
  std::string showError;
  double revenue = 0;
  CallbackThread thread = CallbackThread::Main;
};

// Serves local test ads for the second network.
class LocalSecondAds : public ISecondAds, public LocalBase {
 public:
  using Interface = ISecondAds;
  using Settings = SecondAdsSettings;
  explicit LocalSecondAds(SecondAdsSettings s = {});

  void Init(std::string appKey, const std::vector<SecondAdUnit>& units) override;
  void ValidateIntegration() override;
  void SetMetaData(std::string key, std::string value) override;
  void LaunchTestSuite() override;
  void OnApplicationPause(bool paused) override;
  void LoadInterstitial() override;
  bool IsInterstitialReady() const override { return interstitialReady_; }
  void ShowInterstitial(std::string placement = "") override;
  void LoadBanner(SecondBannerSize size, SecondBannerPosition position) override;
  void DisplayBanner() override;
  void HideBanner() override;
  void DestroyBanner() override;

  SecondAdsSettings& config() { return s_; }
  bool initialized() const { return initialized_; }
  bool paused() const { return paused_; }
  bool testSuiteOpen() const { return testSuiteOpen_; }
  const std::map<std::string, std::string>& metaData() const { return meta_; }
  bool interstitialShowing() const { return showing_; }
  bool bannerLoaded() const { return bannerLoaded_; }
  bool bannerVisible() const { return bannerLoaded_ && bannerVisible_; }
  SecondBannerSize bannerSize() const { return bannerSize_; }
  SecondBannerPosition bannerPosition() const { return bannerPosition_; }

 private:
  bool Fills();
  SecondAdInfo Info(std::string_view unit) const;
  // After `latency`: `apply`, then `signal` raised with copies of `values` on the callback thread.
  template <class... A, class... V>
  void Raise(double latency, std::function<void()> apply, Signal<A...>& signal, V... values);

  SecondAdsSettings s_;
  std::mt19937 rng_;
  std::vector<SecondAdUnit> units_;
  std::map<std::string, std::string> meta_;
  bool initializing_ = false, initialized_ = false, paused_ = false, testSuiteOpen_ = false;
  bool loading_ = false, interstitialReady_ = false, showing_ = false;
  bool bannerLoaded_ = false, bannerVisible_ = true;
  int bannerGeneration_ = 0;
  SecondBannerSize bannerSize_;
  SecondBannerPosition bannerPosition_ = SecondBannerPosition::Top;
  int auction_ = 0;
};

}  // namespace engine::sdk
