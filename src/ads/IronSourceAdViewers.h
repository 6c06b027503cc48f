#pragma once
// The second network's viewers: interstitials through its SDK, and a banner that does nothing
// (under the country switch every banner request is served by the house banner).
#include <string>

#include "ads/BannerAdViewer.h"
#include "ads/InterstitialAdViewer.h"
#include "engine/sdk/second_ads.h"

namespace game::ZizuVazUdivaz::Modules::Ads::Scripts {

// A banner viewer that shows nothing.
class IronSourceBannerAdViewer : public BannerAdViewer {
 public:
  void ReloadAd() override {}
  void DestroyAd() override {}
  void SetAdVisibility(bool) override {}
  float GetWidthInPixels() override { return 0; }
  float GetHeightInPixels() override { return 0; }
};

// Loads and shows the second network's interstitials.
class IronSourceInterstitialAdViewer : public ::game::InterstitialAdViewer {
 public:
  // The key the network issued for this app: a setting (sdk_settings.json "secondAds.appKey").
  std::string _appKey = DefaultAppKey();
  bool _validateIntegration = false;
  bool _enableTestSuite = false;

  static std::string DefaultAppKey();
  bool IsInitialized() const { return isInitialized_; }
  float lastInterstitialShownTime() const { return _lastInterstitialShownTime; }

  void InitializeIronSource();
  void LoadInterstitialAd() override;
  void ShowInterstitialAd() override;
  bool IsInterstitialReady();
  void LoadBannerAd();
  void ShowBannerAd();
  void HideBannerAd();
  void DestroyBannerAd();

 protected:
  void Start() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

 private:
  void SdkInitializationCompleted();
  void ImpressionDataReady(const engine::sdk::ImpressionData& data);
  void InterstitialReady(const engine::sdk::SecondAdInfo& info);
  void InterstitialLoadFailed(const engine::sdk::SecondAdError& error);
  void InterstitialOpened(const engine::sdk::SecondAdInfo& info);
  void InterstitialClosed(const engine::sdk::SecondAdInfo& info);
  void Subscribe(bool on);

  float _lastInterstitialShownTime = 0;
  bool isInitialized_ = false;
  bool subscribed_ = false;
};

}  // namespace game::ZizuVazUdivaz::Modules::Ads::Scripts
