#pragma once
// The second ad network's module: used only under the country switch, where it brings its SDK
// up and hands its viewers to the ads facade.
#include "services/initializer/ModuleInitializer.h"
#include "ads/IronSourceAdViewers.h"

namespace game::ZizuVazUdivaz::Initializer::Modules {

class IronSourceInitializer : public ModuleInitializerSingleton<IronSourceInitializer> {
 public:
  engine::Ref<::game::ZizuVazUdivaz::Modules::Ads::Scripts::IronSourceBannerAdViewer> _ironSourceBannerAdViewer;
  engine::Ref<::game::ZizuVazUdivaz::Modules::Ads::Scripts::IronSourceInterstitialAdViewer> _ironSourceInterstitialAdViewer;

  void Initialize(ModuleCallback onSuccess, ModuleCallback onFailure) override;
  void OnSuccess(ModuleCallback callback) override;
  void SkipInitialization(ModuleCallback onSkip) {
    if (onSkip) onSkip();
  }

 private:
  engine::Routine WaitForSdk(ModuleCallback onSuccess, ModuleCallback onFailure);
  float _startTime = 0;
};

}  // namespace game::ZizuVazUdivaz::Initializer::Modules
