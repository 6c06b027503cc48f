/*
 * Starts the main ad network once country and consent allow it, then hands the banner and
 * interstitial viewers to the ad facade. Initialize checks the gates in order, StartSdk launches
 * the SDK, and WaitForSdk polls IsInitialized until the SDK's callback sets it or time runs out.
 * Each path ends in the success or the failure callback. Success can also mean that ads were
 * deliberately skipped, so IsInitialized, not the callback, tells whether the network is up.
 */
#include "ads/AdMobInitializer.h"

#include "services/core/AppConstants.h"
#include "services/core/Log.h"
#include "services/core/MainThreadCallback.h"
#include "ads/ConsentFormInitializer.h"
#include "ads/AdsHandler.h"
#include "engine/sdk/sdk.h"

namespace game::ZizuVazUdivaz::Initializer::Modules {

namespace sdk = engine::sdk;
using ::game::ZizuVazUdivaz::Modules::Ads::Scripts::AdsHandler;

void AdMobInitializer::Initialize(ModuleCallback onSuccess, ModuleCallback onFailure) {
  // The timeout in WaitForSdk is measured from here.
  _startTime = static_cast<float>(engine::Time::time());
  AdsHandler* ads = AdsHandler::Instance();
  // Without a facade to ask, requests are treated as child-directed, the stricter choice.
  _isChildDirected = ads ? ads->IsChildDirected : true;
  _testDeviceIds = _admobInspector ? _admobInspector->TestDeviceIds : std::vector<std::string>{};
  if (AppConstants::CountryIsRussia()) {
    if (onSuccess) onSuccess();
    Log::ToConsole("Admob initialization turned off in russia.", true);
    return;
  }
  ConsentFormInitializer* consent = ConsentFormInitializer::Instance();
  // An unfinished consent step is a failure, whereas a finished one that forbids ads, below,
  // counts as success with nothing started; consent must therefore run before this module.
  if (!consent || !consent->IsInitialized()) {
    OnFailure("Consent form not Initialized.", onFailure);
    return;
  }
  if (!consent->CanRequestAds) {
    if (onSuccess) onSuccess();
    Log::ToConsole("Admob not initialized. ConsentForm - Can request ads returned false.", true);
    return;
  }
  StartSdk();
  StartCoroutine(WaitForSdk(std::move(onSuccess), std::move(onFailure)));
}

void AdMobInitializer::StartSdk() {
  Log::ToConsole("Initializing the main ad network.", true);
  auto& ads = sdk::MainAds();
  ads.SetRaiseAdEventsOnMainThread(true);
  // Set before Initialize so that it already holds for the first ad request. The test devices
  // travel in the same configuration, so they are passed on only in the child-directed case.
  if (_isChildDirected) {
    sdk::RequestConfiguration config;
    config.tagForChildDirectedTreatment = sdk::TagForChildDirectedTreatment::ChildDirected;
    config.testDeviceIds = _testDeviceIds;
    for (const auto& id : _testDeviceIds) Log::ToConsole("Test Device Id : " + id, true);
    ads.SetRequestConfiguration(config);
  }
  engine::Ref<AdMobInitializer> self(this);
  ads.Initialize(OnMainThread<const sdk::InitializationStatus&>([self](const sdk::InitializationStatus& status) {
    AdMobInitializer* m = self.get();
    if (!m) return;
    Log::ToConsole("Main ad network initialization complete.", true);
    // An adapter that is not ready is merely logged; it does not hold back IsInitialized.
    for (const auto& [name, adapter] : status.adapterStatusMap) {
      Log::ToConsole(adapter.state == sdk::AdapterState::NotReady ? "Adapter: " + name + " not ready."
                                                                  : "Adapter: " + name + " is initialized.",
                     true);
    }
    m->set_IsInitialized(true);
  }));
}

// The callbacks are taken by value because the coroutine outlives the Initialize call that started
// it.
engine::Routine AdMobInitializer::WaitForSdk(ModuleCallback onSuccess, ModuleCallback onFailure) {
  auto timedOut = [this] { return engine::Time::time() - _startTime > TimeoutInSeconds(); };
  co_await engine::WaitUntil([this, timedOut] { return IsInitialized() || timedOut(); });
  // Checked before the timeout, so an SDK that finishes just as time runs out still succeeds. One
  // that finishes later still sets IsInitialized, but the failure has been reported and the
  // viewers are not started here.
  if (IsInitialized())
    OnSuccess(onSuccess);
  else
    OnFailure(timedOut() ? "Timeout" : "Internal Error", onFailure);
}

void AdMobInitializer::OnSuccess(ModuleCallback callback) {
  AdsHandler* ads = AdsHandler::Instance();
  if (ads && ads->HasBannerAds && _adMobBannerAdViewer) {
    // The banner may be started before the facade is ready, since its LoadRoutine waits for
    // AdsHandler to be initialized.
    _adMobBannerAdViewer->StartLoadingAndShowAd();
    ads->BannerAdViewer = _adMobBannerAdViewer.get();
  }
  if (ads && ads->HasInterstitialAds && _adMobInterstitialAdViewer) {
    _adMobInterstitialAdViewer->LoadInterstitialAd();
    ads->InterstitialAdViewer = _adMobInterstitialAdViewer.get();
  }
  Log::ToConsole("Admob initialized successfully.", true);
  // Runs even when the facade or a viewer is missing; those steps are just skipped.
  if (callback) callback();
}

void AdMobInitializer::OnFailure(std::string reason, ModuleCallback callback) {
  Log::ToConsole("Admob failed to initialize. Reason: " + reason, true);
  if (callback) callback();
}

}  // namespace game::ZizuVazUdivaz::Initializer::Modules
