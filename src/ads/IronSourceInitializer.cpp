/*
 * Starts the second ad network under the country switch and hands its viewers to the ads facade.
 * Initialize starts the SDK and a coroutine that polls until the viewer is ready or the time limit
 * has passed, then ends in OnSuccess or OnFailure. Elsewhere it reports success at once and leaves
 * the facade untouched.
 */
#include "ads/IronSourceInitializer.h"

#include "services/core/AppConstants.h"
#include "ads/AdsHandler.h"

namespace game::ZizuVazUdivaz::Initializer::Modules {

using ::game::ZizuVazUdivaz::Modules::Ads::Scripts::AdsHandler;

void IronSourceInitializer::Initialize(ModuleCallback onSuccess, ModuleCallback onFailure) {
  _startTime = static_cast<float>(engine::Time::time());
  if (!AppConstants::CountryIsRussia()) {
    engine::log::Info("Iron source turned off outside russia.");
    if (onSuccess) onSuccess();
    return;
  }
  if (_ironSourceInterstitialAdViewer) _ironSourceInterstitialAdViewer->InitializeIronSource();
  StartCoroutine(WaitForSdk(std::move(onSuccess), std::move(onFailure)));
}

engine::Routine IronSourceInitializer::WaitForSdk(ModuleCallback onSuccess, ModuleCallback onFailure) {
  auto viewerReady = [this] { return _ironSourceInterstitialAdViewer && _ironSourceInterstitialAdViewer->IsInitialized(); };
  auto timedOut = [this] { return engine::Time::time() - _startTime > TimeoutInSeconds(); };
  co_await engine::WaitUntil([viewerReady, timedOut] { return viewerReady() || timedOut(); });
  // Readiness is tested before the timeout, so a viewer that becomes ready just as the limit
  // passes still counts as a success.
  if (viewerReady()) {
    set_IsInitialized(true);
    OnSuccess(onSuccess);
  } else {
    OnFailure(std::string("Iron source failed to initialize: ") + (timedOut() ? "Timeout" : "Internal Error"),
              onFailure);
  }
}

void IronSourceInitializer::OnSuccess(ModuleCallback callback) {
  engine::log::Info("Iron source initialized successfully.");
  AdsHandler* ads = AdsHandler::Instance();
  if (ads && ads->HasBannerAds && _ironSourceBannerAdViewer) ads->BannerAdViewer = _ironSourceBannerAdViewer.get();
  if (ads && ads->HasInterstitialAds && _ironSourceInterstitialAdViewer) {
    // The first load is requested before the facade gets the viewer, and the callback runs after
    // both.
    _ironSourceInterstitialAdViewer->LoadInterstitialAd();
    ads->InterstitialAdViewer = _ironSourceInterstitialAdViewer.get();
  }
  if (callback) callback();
}

}  // namespace game::ZizuVazUdivaz::Initializer::Modules
