#pragma once
// The main ad network's module: starts the SDK once consent allows ads, then hands its banner
// and interstitial viewers to the ads facade.
#include <string>
#include <vector>

#include "services/initializer/ModuleInitializer.h"
#include "ads/AdMobBannerAdViewer.h"
#include "ads/AdMobInterstitialAdViewer.h"
#include "ads/AdmobInspector.h"

namespace game::ZizuVazUdivaz::Initializer::Modules {

class AdMobInitializer : public ModuleInitializerSingleton<AdMobInitializer> {
 public:
  engine::Ref<::game::ZizuVazUdivaz::Modules::Ads::Scripts::AdMobBannerAdViewer> _adMobBannerAdViewer;
  engine::Ref<::game::ZizuVazUdivaz::Modules::Ads::Scripts::AdMobInterstitialAdViewer> _adMobInterstitialAdViewer;
  engine::Ref<::game::ZizuVazUdivaz::Modules::Ads::Scripts::AdmobInspector> _admobInspector;

  void Initialize(ModuleCallback onSuccess, ModuleCallback onFailure) override;
  void OnSuccess(ModuleCallback callback) override;
  void OnFailure(std::string reason, ModuleCallback callback) override;
  void SkipInitialization(ModuleCallback onSkip) {
    if (onSkip) onSkip();
  }

 private:
  void StartSdk();
  engine::Routine WaitForSdk(ModuleCallback onSuccess, ModuleCallback onFailure);

  bool _isChildDirected = true;
  float _startTime = 0;
  std::vector<std::string> _testDeviceIds;
};

}  // namespace game::ZizuVazUdivaz::Initializer::Modules
