#pragma once
// The main network's banner: loads once the facade's gate is open and the device is online,
// counts how reliably it loads, and gives way to the house banner when it cannot be shown.
#include <memory>
#include <string>

#include "ads/BannerAdViewer.h"
#include "engine/sdk/main_ads.h"

namespace game::ZizuVazUdivaz::Modules::Ads::Scripts {

class AdMobBannerAdViewer : public BannerAdViewer {
 public:
  bool _useBannerTestId = true;
  engine::sdk::AdPosition BannerAdPosition = engine::sdk::AdPosition::Top;
  ::game::ZizuVazUdivaz::Scripts::BannerAdSizeEnum _bannerAdSize = ::game::ZizuVazUdivaz::Scripts::BannerAdSizeEnum::Banner;
  std::string _bannerADUnitId = ProductionUnitId();
  bool _bannerAdCustomWidth = false;
  int _bannerAdWidth = 0;
  int ConsecutiveFails = 0;
  static constexpr int MAX_FAILS_BEFORE_FALLBACK = 2;
  bool isRetryScheduled = false;

  // The network's test unit for banners (a setting).
  static std::string BANNER_AD_TEST_UNIT_ID();
  // The app's production banner unit (a setting).
  static std::string ProductionUnitId();

  bool IsLiveBannerReady() const { return isLiveBannerReady_; }
  std::string BannerADUnitId() const { return _useBannerTestId ? BANNER_AD_TEST_UNIT_ID() : _bannerADUnitId; }
  engine::sdk::AdSize BannerAdSize() const;
  int liveBannerReadyCount() const { return _liveBannerReadyCount; }
  const std::shared_ptr<engine::sdk::IBannerView>& bannerView() const { return _bannerView; }

  void StartLoadingAndShowAd();
  void ReloadAd() override;
  void ReloadAdWithCooldown();
  void DestroyAd() override;
  void SetAdVisibility(bool value) override;
  float GetWidthInPixels() override;
  float GetHeightInPixels() override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void CreateBannerView();
  engine::Routine LoadRoutine();
  void HandleLoaded();
  void HandleLoadFailed(const engine::sdk::LoadAdError& error);
  void ForceFallbackToCustom();
  void HandleInternetLost();
  void HandleInternetRestored();

  std::shared_ptr<engine::sdk::IBannerView> _bannerView;
  engine::Coroutine _adLoadRoutine;
  bool _hasEverLoaded = false;
  bool isLiveBannerReady_ = false;
  int _liveBannerReadyCount = 0;
  bool _subscribedToInternetEvents = false;
};

}  // namespace game::ZizuVazUdivaz::Modules::Ads::Scripts
