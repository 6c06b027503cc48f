#pragma once
// Full-screen ads of the main network, each kept loaded ahead of need by a small load-state
// machine that backs off on failure. The interstitial also keeps the least spacing between two
// shows; the rewarded twin has none and raises a reward event.
#include <memory>
#include <string>
#include <string_view>

#include "ads/InterstitialAdViewer.h"
#include "engine/sdk/main_ads.h"

namespace game::ZizuVazUdivaz::Modules::Ads::Scripts {

// Seconds before the next automatic reload after `failures` failures in a row; negative
// (never again) past 20. `prefix` is "" for interstitials, "Reward " for rewarded ads.
float ReloadDelayAfterFailures(int failures, float baseDelay, std::string_view prefix);

// Loads and shows the main network's interstitials, reloading after failures.
class AdMobInterstitialAdViewer : public ::game::InterstitialAdViewer {
 public:
  bool _useInterstitialTestId = true;
  std::string _interstitialADUnitId = ProductionUnitId();
  static constexpr float AD_FAILED_RETRY_DELAY = 10;
  static constexpr int MAX_AD_FAILED_RETRY_COUNT = 5;

  static std::string INTERSTITIAL_AD_TEST_UNIT_ID();
  static std::string ProductionUnitId();
  std::string InterstitialADUnitId() const {
    return _useInterstitialTestId ? INTERSTITIAL_AD_TEST_UNIT_ID() : _interstitialADUnitId;
  }
  AdLoadState adLoadState() const { return _adLoadState; }
  int adFailedRetryCounter() const { return _adFailedRetryCounter; }

  void LoadInterstitialAd() override;
  void LoadInterstitialAd(float delay);
  void ShowInterstitialAd() override;
  float GetDelayForReloadingAfterFail();

 protected:
  void OnDestroy() override;

 private:
  engine::Routine LoadRoutine(float delay);
  void OnLoaded(std::shared_ptr<engine::sdk::IInterstitialAd> ad, const std::optional<engine::sdk::LoadAdError>& error);
  void StartLoad(float delay);

  std::shared_ptr<engine::sdk::IInterstitialAd> _interstitialAd;
  AdLoadState _adLoadState = AdLoadState::None;
  int _adFailedRetryCounter = 0;
};

// Loads and shows the main network's rewarded ads.
class RewardedAdViewer : public engine::Behaviour {
 public:
  bool useTestAd = true;
  std::string _adUnitId;
  float adFailedRetryDelay = 10;
  static constexpr int maxAdFailedRetryCount = 5;
  engine::Event<> OnRewardEarned;

  static std::string ADTestUnitId();
  bool IsAdLoaded() const { return rewardedAd && adLoadState == AdLoadState::Loaded; }
  AdLoadState loadState() const { return adLoadState; }

  void LoadRewardedAd();
  void LoadRewardedAd(float delay);
  bool ShowRewardedAd();
  float GetDelayForReloadingAfterFail();

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine LoadRoutine(float delay);
  void OnLoaded(std::shared_ptr<engine::sdk::IRewardedAd> ad, const std::optional<engine::sdk::LoadAdError>& error);
  void StartLoad(float delay);

  std::shared_ptr<engine::sdk::IRewardedAd> rewardedAd;
  AdLoadState adLoadState = AdLoadState::None;
  int adFailedRetryCounter = 0;
};

}  // namespace game::ZizuVazUdivaz::Modules::Ads::Scripts
