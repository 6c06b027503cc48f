#pragma once
// The one door through which the app asks for ads: banner show/hide and interstitial requests.
// Every request returns at once; the viewers load, space and retry on their own.
#include <utility>

#include "ads/BannerAdViewer.h"
#include "ads/InterstitialAdViewer.h"

namespace game::ZizuVazUdivaz::Modules::Ads::Scripts {

class AdsHandler : public engine::Behaviour {
 public:
  bool IsChildDirected = true;
  bool HasBannerAds = true;
  bool ShowBannerAtStart = false;
  engine::Ref<::game::ZizuVazUdivaz::Modules::Ads::Scripts::BannerAdViewer> BannerAdViewer;
  bool HasInterstitialAds = true;
  float TimeBetweenInterstitialAdInSecs = 90;
  engine::Ref<::game::InterstitialAdViewer> InterstitialAdViewer;

  static AdsHandler* Instance() { return instance_.get(); }
  bool IsInitialized() const { return isInitialized_; }

  void ShowBannerAd();
  void HideBannerAd();
  void ShowInterstitialAd();
  void LoadInterstitialAd();
  void LoadBannerAd();
  bool IsBannerAdShowing() const;
  // Width and height in pixels; needs a banner viewer.
  std::pair<float, float> BannerSize() const;

 protected:
  void Start() override;
  void OnApplicationFocus(bool focused) override;

 private:
  engine::Routine Gate();
  static inline engine::Ref<AdsHandler> instance_;
  bool isInitialized_ = false;
};

}  // namespace game::ZizuVazUdivaz::Modules::Ads::Scripts
