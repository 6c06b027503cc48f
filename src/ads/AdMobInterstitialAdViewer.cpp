/*
 * Both viewers run the same cycle: a load request marks the state Loading, a coroutine waits out
 * the delay and asks the SDK for an ad, and OnLoaded either stores it or schedules another try.
 * The state decides what a show call does: None and Failed start a load, Loading refuses, and
 * Loaded goes on to the last checks. Closing an ad, or failing to open it, feeds back into
 * loading, so the cycle keeps itself going. Each step must set the state before it asks for the
 * next load, because the load methods test it.
 */
#include "ads/AdMobInterstitialAdViewer.h"

#include "services/core/Log.h"
#include "services/core/MainThreadCallback.h"
#include "services/initializer/modules/InternetConnectivityInitializer.h"
#include "common/extensions/BehaviourExtensions.h"
#include "ads/AdsHandler.h"
#include "engine/core/strings.h"
#include "engine/sdk/sdk.h"

namespace game::ZizuVazUdivaz::Modules::Ads::Scripts {

using Connectivity = ::game::ZizuVazUdivaz::Initializer::Modules::InternetConnectivityInitializer;
namespace sdk = engine::sdk;

// With a base of 10 seconds, failures 1 to 5 wait 10, the 6th waits 10 + 1 * 10 = 20 and the 20th
// waits 10 + 15 * 10 = 160. The 21st returns -999, which the delayed load methods refuse because
// it is below zero.
float ReloadDelayAfterFailures(int failures, float baseDelay, std::string_view prefix) {
  constexpr int kGrowAfter = 5;
  if (failures > 20) {
    Log::ToConsole(std::string(prefix) + "Ad has failed " + std::to_string(failures) +
                       " times. Ad Failed Retry Delay is set to -999f so that it will never be called again",
                   true);
    return -999;
  }
  if (failures > kGrowAfter) {
    float delay = baseDelay + static_cast<float>(failures - kGrowAfter) * 10;
    Log::ToConsole(std::string(prefix) + "Ad Failed Retry Delay is increased to " + engine::ToString(delay) +
                       " secs as ad has failed consequently " + std::to_string(failures) + " times",
                   true);
    return delay;
  }
  return baseDelay;
}

namespace {
// The logging-only handlers every full-screen ad gets; `kind` is "Interstitial" or "Rewarded".
template <class Ad>
void AttachLogHandlers(Ad& ad, engine::Ref<engine::Behaviour> owner, const std::string& kind) {
  // The handlers hold a Ref instead of a raw pointer, since the ad may raise events after its
  // viewer is gone; they then stay silent.
  auto alive = [owner] { return static_cast<bool>(owner); };
  ad.OnAdPaid += [alive, kind](const sdk::AdValue& v) {
    if (alive())
      Log::ToConsole(kind + " ad paid " + std::to_string(v.valueMicros) + " " + v.currencyCode + ".", true);
  };
  ad.OnAdImpressionRecorded += [alive, kind] {
    if (alive()) Log::ToConsole(kind + " ad recorded an impression.", true);
  };
  ad.OnAdClicked += [alive, kind] {
    if (alive()) Log::ToConsole(kind + " ad was clicked.", true);
  };
  ad.OnAdFullScreenContentOpened += [alive, kind] {
    if (alive()) Log::ToConsole(kind + " ad full screen content opened.", true);
  };
  // Handlers are added with +=, so this one runs beside the closing handler that OnLoaded
  // attaches, and one closing writes two log lines.
  ad.OnAdFullScreenContentClosed += [alive, kind] {
    if (alive()) Log::ToConsole(kind + " ad full screen content closed.", true);
  };
}
}  // namespace

// --- interstitial --------------------------------------------------------------------------

std::string AdMobInterstitialAdViewer::INTERSTITIAL_AD_TEST_UNIT_ID() {
  return sdk::Settings().mainAds.testInterstitialUnitId;
}
std::string AdMobInterstitialAdViewer::ProductionUnitId() { return sdk::Settings().mainAds.interstitialUnitId; }

// Only a load in progress or a missing connection stops this overload. Called while an ad is
// Loaded, it starts a new load, and LoadRoutine discards the held ad after the 2 seconds.
void AdMobInterstitialAdViewer::LoadInterstitialAd() {
  Log::ToConsole(std::string("Interstitial AD - Test Ads are ") + (_useInterstitialTestId ? "Enabled" : "Disabled"),
                 true);
  // Read again from the settings at each request, which overwrites a value set by hand.
  // InterstitialADUnitId() uses it only while the test flag is off.
  _interstitialADUnitId = ProductionUnitId();
  if (_adLoadState != AdLoadState::Loading && Connectivity::HasInternet) StartLoad(2);
}

// The automatic path, used after a closing or a failure. Unlike the overload above it also refuses
// when an ad is Loaded, and it does not look at the connection, so an offline try counts as one
// more failure. A negative delay leaves the state as it was; a later ShowInterstitialAd can still
// start a load from Failed.
void AdMobInterstitialAdViewer::LoadInterstitialAd(float delay) {
  _interstitialADUnitId = ProductionUnitId();
  if (_adLoadState == AdLoadState::Loading || _adLoadState == AdLoadState::Loaded || delay < 0) return;
  StartLoad(delay);
}

void AdMobInterstitialAdViewer::StartLoad(float delay) {
  Log::ToConsole("Loading the interstitial ad.", true);
  // Set before the wait, so the delay itself counts as Loading. Further requests during a backoff
  // are refused, and a show call reports that the ad is not ready.
  _adLoadState = AdLoadState::Loading;
  StartCoroutine(LoadRoutine(delay));
}

engine::Routine AdMobInterstitialAdViewer::LoadRoutine(float delay) {
  co_await engine::WaitForSeconds(delay);
  // The old ad is released only now, after the delay and just before its replacement is requested,
  // so the viewer holds one ad at most.
  if (_interstitialAd) {
    _interstitialAd->Destroy();
    _interstitialAd.reset();
  }
  engine::Ref<AdMobInterstitialAdViewer> self(this);
  sdk::MainAds().LoadInterstitialAd(
      InterstitialADUnitId(), sdk::AdRequest{},
      OnMainThread<std::shared_ptr<sdk::IInterstitialAd>, const std::optional<sdk::LoadAdError>&>(
          [self](std::shared_ptr<sdk::IInterstitialAd> ad, const std::optional<sdk::LoadAdError>& error) {
            // The answer can arrive after the viewer was destroyed; the Ref then gives null and
            // the result is dropped.
            if (auto* v = self.get()) v->OnLoaded(std::move(ad), error);
          }));
}

void AdMobInterstitialAdViewer::OnLoaded(std::shared_ptr<sdk::IInterstitialAd> ad,
                                         const std::optional<sdk::LoadAdError>& error) {
  // A missing ad counts as a failure even without an error, which is why the log text below copes
  // with an empty error.
  if (!ad || error) {
    // The state has to leave Loading before the reload call, which would otherwise return at once.
    // The counter goes up first too, so that the delay includes this failure.
    _adLoadState = AdLoadState::Failed;
    ++_adFailedRetryCounter;
    Log::ToConsole("Interstitial ad failed to load an ad with error : " + (error ? error->ToString() : std::string()),
                   true);
    LoadInterstitialAd(GetDelayForReloadingAfterFail());
    return;
  }
  _adLoadState = AdLoadState::Loaded;
  // One successful load ends the backoff; the next failure starts again at the base delay.
  _adFailedRetryCounter = 0;
  Log::ToConsole("Interstitial ad loaded with response : " + ad->GetResponseInfo().ToString(), true);
  _interstitialAd = ad;
  engine::Ref<AdMobInterstitialAdViewer> self(this);
  AttachLogHandlers(*ad, engine::Ref<engine::Behaviour>(this), "Interstitial");
  ad->OnAdFullScreenContentClosed += [self] {
    auto* v = self.get();
    if (!v) return;
    // Without this reset the state would still be Loaded and the delayed load below would refuse
    // to run.
    v->_adLoadState = AdLoadState::None;
    Log::ToConsole("Interstitial Ad full screen content closed.", true);
    v->LoadInterstitialAd(5);
  };
  ad->OnAdFullScreenContentFailed += [self](const sdk::AdError& e) {
    auto* v = self.get();
    if (!v) return;
    // A failure to open shares the counter with load failures, so both lengthen the same backoff.
    // The ad is treated as used up and a new one is requested.
    v->_adLoadState = AdLoadState::Failed;
    ++v->_adFailedRetryCounter;
    Log::ToConsole("Interstitial ad failed to open full screen content with error : " + e.ToString(), true);
    v->LoadInterstitialAd(v->GetDelayForReloadingAfterFail());
  };
}

float AdMobInterstitialAdViewer::GetDelayForReloadingAfterFail() {
  return ReloadDelayAfterFailures(_adFailedRetryCounter, AD_FAILED_RETRY_DELAY, "");
}

// Nothing is queued: a call that finds no ad ready at most starts a load, and the caller has to
// ask again later.
void AdMobInterstitialAdViewer::ShowInterstitialAd() {
  Log::ToConsole("Inside ShowInterstitialAd", true);
  if (_adLoadState == AdLoadState::None || _adLoadState == AdLoadState::Failed) {
    Log::ToConsole("Interstitial ad is not loaded yet. Loading Now!!", true);
    LoadInterstitialAd();
    return;
  }
  if (_adLoadState == AdLoadState::Loading) {
    Log::ToConsole("Interstitial ad is not ready yet.", true);
    return;
  }
  float now = static_cast<float>(engine::Time::time());
  // The fallback of 90 seconds applies while no AdsHandler exists. With a spacing of 90 and the
  // last show at 100, a call at 150 has passed 50 and is refused, while one at 190 has passed 90
  // and goes on.
  float spacing = AdsHandler::Instance() ? AdsHandler::Instance()->TimeBetweenInterstitialAdInSecs : 90.0f;
  float passed = now - LastInterstitialShownTime;
  if (passed < spacing) {
    Log::ToConsole("Interstitial Ad is NOT shown as time passed since last ad is only " + engine::ToString(passed) +
                       " secs < " + engine::ToString(spacing) + " secs",
                   true);
    return;
  }
  if (!_interstitialAd || !_interstitialAd->CanShowAd()) {
    Log::ToConsole("Interstitial ad is not ready yet.", true);
    return;
  }
  Log::ToConsole("Showing interstitial ad.", true);
  // Recorded before Show and not taken back if the ad fails to open, so a failed opening also uses
  // up the spacing.
  LastInterstitialShownTime = now;
  _interstitialAd->Show();
}

void AdMobInterstitialAdViewer::OnDestroy() {
  if (_interstitialAd) _interstitialAd->Destroy();
  _interstitialAd.reset();
}

// --- rewarded ------------------------------------------------------------------------------

std::string RewardedAdViewer::ADTestUnitId() { return sdk::Settings().mainAds.testRewardedUnitId; }

void RewardedAdViewer::Start() {
  // A unit id that is already set wins over the settings. The first load then waits until
  // AdsHandler reports that an ad network is ready.
  if (_adUnitId.empty()) _adUnitId = sdk::Settings().mainAds.rewardedUnitId;
  ::game::Library::Extensions::BehaviourExtensions::WaitUntilAndInvoke(
      this, [] { return AdsHandler::Instance() && AdsHandler::Instance()->IsInitialized(); },
      [this] { LoadRewardedAd(); });
}

void RewardedAdViewer::LoadRewardedAd() {
  if (adLoadState != AdLoadState::Loading && Connectivity::HasInternet) StartLoad(0);
}

// Here the connection is checked when the retry is scheduled. If it is missing at that moment no
// retry is queued, and the state stays as it was until another load or show call.
void RewardedAdViewer::LoadRewardedAd(float delay) {
  if (adLoadState != AdLoadState::Loading && Connectivity::HasInternet && delay >= 0) StartLoad(delay);
}

void RewardedAdViewer::StartLoad(float delay) {
  Log::ToConsole("Loading the rewarded ad.", true);
  adLoadState = AdLoadState::Loading;
  StartCoroutine(LoadRoutine(delay));
}

engine::Routine RewardedAdViewer::LoadRoutine(float delay) {
  co_await engine::WaitForSeconds(delay);
  if (rewardedAd) {
    rewardedAd->Destroy();
    rewardedAd.reset();
  }
  engine::Ref<RewardedAdViewer> self(this);
  sdk::MainAds().LoadRewardedAd(
      useTestAd ? ADTestUnitId() : _adUnitId, sdk::AdRequest{},
      OnMainThread<std::shared_ptr<sdk::IRewardedAd>, const std::optional<sdk::LoadAdError>&>(
          [self](std::shared_ptr<sdk::IRewardedAd> ad, const std::optional<sdk::LoadAdError>& error) {
            if (auto* v = self.get()) v->OnLoaded(std::move(ad), error);
          }));
}

void RewardedAdViewer::OnLoaded(std::shared_ptr<sdk::IRewardedAd> ad, const std::optional<sdk::LoadAdError>& error) {
  if (!ad || error) {
    // Same order as for interstitials: leave Loading, count the failure, then work out the delay
    // and ask for the reload.
    adLoadState = AdLoadState::Failed;
    ++adFailedRetryCounter;
    Log::ToConsole("Rewarded ad failed to load an ad with error : " + (error ? error->ToString() : std::string()), true);
    LoadRewardedAd(GetDelayForReloadingAfterFail());
    return;
  }
  adLoadState = AdLoadState::Loaded;
  adFailedRetryCounter = 0;
  Log::ToConsole("Rewarded ad loaded with response : " + ad->GetResponseInfo().ToString(), true);
  rewardedAd = ad;
  engine::Ref<RewardedAdViewer> self(this);
  AttachLogHandlers(*ad, engine::Ref<engine::Behaviour>(this), "Rewarded");
  ad->OnAdFullScreenContentClosed += [self] {
    auto* v = self.get();
    if (!v) return;
    // The ad has been used, so a show call before the next load starts must not find the state
    // Loaded.
    v->adLoadState = AdLoadState::None;
    Log::ToConsole("Rewarded Ad full screen content closed.", true);
    v->LoadRewardedAd();
  };
  ad->OnAdFullScreenContentFailed += [self](const sdk::AdError& e) {
    auto* v = self.get();
    if (!v) return;
    v->adLoadState = AdLoadState::Failed;
    ++v->adFailedRetryCounter;
    Log::ToConsole("Rewarded ad failed to open full screen content with error : " + e.ToString(), true);
    v->LoadRewardedAd(v->GetDelayForReloadingAfterFail());
  };
}

float RewardedAdViewer::GetDelayForReloadingAfterFail() {
  return ReloadDelayAfterFailures(adFailedRetryCounter, adFailedRetryDelay, "Reward ");
}

// True means that Show was called, not that the reward was earned. The reward arrives separately
// through OnRewardEarned, so callers should grant it there.
bool RewardedAdViewer::ShowRewardedAd() {
  Log::ToConsole("Inside ShowRewardedAd", true);
  if (adLoadState == AdLoadState::None || adLoadState == AdLoadState::Failed) {
    Log::ToConsole("Rewarded ad is not loaded yet. Loading Now!!", true);
    LoadRewardedAd();
    return false;
  }
  if (adLoadState == AdLoadState::Loading) {
    Log::ToConsole("Rewarded ad is not ready yet.", true);
    return false;
  }
  if (!rewardedAd || !rewardedAd->CanShowAd()) {
    Log::ToConsole("Rewarded ad is not ready yet.", true);
    return false;
  }
  Log::ToConsole("Showing rewarded ad.", true);
  engine::Ref<RewardedAdViewer> self(this);
  // The reward callback is passed through OnMainThread, and it raises the event only if the viewer
  // still exists.
  rewardedAd->Show(OnMainThread<const sdk::Reward&>([self](const sdk::Reward& reward) {
    auto* v = self.get();
    if (!v) return;
    Log::ToConsole("User has earned the reward. Reward type : " + reward.type +
                       " Reward amount : " + engine::ToString(reward.amount),
                   true);
    v->OnRewardEarned.Invoke();
  }));
  return true;
}

void RewardedAdViewer::OnDestroy() {
  if (rewardedAd) rewardedAd->Destroy();
  rewardedAd.reset();
}

}  // namespace game::ZizuVazUdivaz::Modules::Ads::Scripts
