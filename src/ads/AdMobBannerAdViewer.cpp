/*
 * Runs the live banner's life: create the view, wait for the ad facade and the internet, load,
 * then show it or yield to the house banner. StartLoadingAndShowAd begins the cycle, and the
 * view's load events and the connectivity events drive it from there. The ready count and the
 * failure count decide when to give way. The switch between the two banners goes through
 * CustomAdManager::preferLiveBanner, which must be set before the house banner is asked to show or
 * hide.
 */
#include "ads/AdMobBannerAdViewer.h"

#include "services/core/Log.h"
#include "services/initializer/modules/InternetConnectivityInitializer.h"
#include "ads/AdsHandler.h"
#include "ads/CustomAdManager.h"
#include "engine/core/strings.h"
#include "engine/sdk/sdk.h"

namespace game::ZizuVazUdivaz::Modules::Ads::Scripts {

using Connectivity = ::game::ZizuVazUdivaz::Initializer::Modules::InternetConnectivityInitializer;
using ::game::ZizuVazUdivaz::Scripts::BannerAdSizeEnum;

namespace {
std::string_view SizeName(BannerAdSizeEnum s) {
  switch (s) {
    case BannerAdSizeEnum::Banner: return "Banner";
    case BannerAdSizeEnum::MediumRectangle: return "MediumRectangle";
    case BannerAdSizeEnum::LeaderBoard: return "LeaderBoard";
    case BannerAdSizeEnum::AdaptiveBanner: return "AdaptiveBanner";
  }
  // Reached only by a value outside the enum, which an integer cast can produce.
  return "Banner";
}
}  // namespace

std::string AdMobBannerAdViewer::BANNER_AD_TEST_UNIT_ID() { return engine::sdk::Settings().mainAds.testBannerUnitId; }
std::string AdMobBannerAdViewer::ProductionUnitId() { return engine::sdk::Settings().mainAds.bannerUnitId; }

engine::sdk::AdSize AdMobBannerAdViewer::BannerAdSize() const {
  using engine::sdk::AdSize;
  switch (_bannerAdSize) {
    case BannerAdSizeEnum::MediumRectangle: return AdSize::MediumRectangle();
    case BannerAdSizeEnum::LeaderBoard: return AdSize::Leaderboard();
    // The adaptive size takes the configured width only when the custom width is switched on;
    // otherwise it spans the full width.
    case BannerAdSizeEnum::AdaptiveBanner:
      return engine::sdk::MainAds().AnchoredAdaptiveBannerSize(_bannerAdCustomWidth ? _bannerAdWidth : AdSize::FullWidth);
    default: return AdSize::Banner();
  }
}

// InvokeNamed finds the retry method by this text, so the name here and in both InvokeNamed calls
// must stay the same.
void AdMobBannerAdViewer::Awake() { RegisterMessage("ReloadAdWithCooldown", &AdMobBannerAdViewer::ReloadAdWithCooldown); }

void AdMobBannerAdViewer::OnDestroy() {
  if (_subscribedToInternetEvents) {
    // Binding the same object and method again gives the delegate to be removed; without the
    // removal the static events would go on calling a destroyed viewer.
    Connectivity::OnInternetLost().Remove(engine::Delegate<void()>::Bind(this, &AdMobBannerAdViewer::HandleInternetLost));
    Connectivity::OnInternetRestored().Remove(
        engine::Delegate<void()>::Bind(this, &AdMobBannerAdViewer::HandleInternetRestored));
    _subscribedToInternetEvents = false;
  }
  // A view left behind would keep raising events for nobody.
  if (_bannerView) _bannerView->Destroy();
  _bannerView.reset();
}

void AdMobBannerAdViewer::StartLoadingAndShowAd() {
  Log::ToConsole(std::string("BANNER AD - Test Ads are ") + (_useBannerTestId ? "Enabled" : "Disabled"), true);
  // Must precede CreateBannerView, which reads the unit through BannerADUnitId(); with test ads
  // on, that returns the test unit instead.
  _bannerADUnitId = ProductionUnitId();
  CreateBannerView();
  if (_adLoadRoutine) StopCoroutine(_adLoadRoutine);
  _adLoadRoutine = StartCoroutine(LoadRoutine());
  // Comes after the view is created, because SetAdVisibility does nothing without one. This is
  // just the starting state: HandleLoaded decides again once an ad arrives.
  SetAdVisibility(AdsHandler::Instance() && AdsHandler::Instance()->ShowBannerAtStart);
  // The flag keeps a repeated start from subscribing twice, which would handle each connectivity
  // change twice.
  if (!_subscribedToInternetEvents) {
    Connectivity::OnInternetLost() += engine::Delegate<void()>::Bind(this, &AdMobBannerAdViewer::HandleInternetLost);
    Connectivity::OnInternetRestored() +=
        engine::Delegate<void()>::Bind(this, &AdMobBannerAdViewer::HandleInternetRestored);
    _subscribedToInternetEvents = true;
  }
}

void AdMobBannerAdViewer::CreateBannerView() {
  Log::ToConsole("🆕 Creating banner view", true);
  Log::ToConsole("🆕 Creating banner view and tpe of Banner is " + std::string(SizeName(_bannerAdSize)), true);
  // The old view goes first, so two banners are not alive together, and the ready count restarts
  // at zero for the new one.
  if (_bannerView) DestroyAd();
  _bannerView = engine::sdk::MainAds().CreateBannerView(BannerADUnitId(), BannerAdSize(), BannerAdPosition);
  auto& v = *_bannerView;
  v.OnBannerAdLoaded += engine::Delegate<void()>::Bind(this, &AdMobBannerAdViewer::HandleLoaded);
  v.OnBannerAdLoadFailed +=
      engine::Delegate<void(const engine::sdk::LoadAdError&)>::Bind(this, &AdMobBannerAdViewer::HandleLoadFailed);
  // The view's events can outlive this component, so these handlers hold a Ref and stay silent
  // once it is gone.
  engine::Ref<AdMobBannerAdViewer> self(this);
  auto alive = [self] { return static_cast<bool>(self); };
  v.OnAdPaid += [alive](const engine::sdk::AdValue& value) {
    if (alive())
      Log::ToConsole("Banner view paid " + std::to_string(value.valueMicros) + " " + value.currencyCode + ".", true);
  };
  v.OnAdImpressionRecorded += [alive] {
    if (alive()) Log::ToConsole("Banner view recorded an impression.", true);
  };
  v.OnAdClicked += [alive] {
    if (alive()) Log::ToConsole("Banner view was clicked.", true);
  };
  v.OnAdFullScreenContentOpened += [alive] {
    if (alive()) Log::ToConsole("Banner view full screen content opened.", true);
  };
  v.OnAdFullScreenContentClosed += [alive] {
    if (alive()) Log::ToConsole("Banner view full screen content closed.", true);
  };
}

// Waits for the facade, then for the internet, with no time limit on either; a load requested
// offline simply goes ahead when the connection returns.
engine::Routine AdMobBannerAdViewer::LoadRoutine() {
  Log::ToConsole("Banner load: waiting for the ads to be initialized.", true);
  co_await engine::WaitUntil([] { return AdsHandler::Instance() && AdsHandler::Instance()->IsInitialized(); });
  Log::ToConsole("Banner load: ads initialized.", true);
  Log::ToConsole("Banner load: checking the internet connection.", true);
  co_await engine::WaitUntil([] { return Connectivity::HasInternet; });
  Log::ToConsole("Internet connection reachable.", true);
  // DestroyAd may have run during the waits, so the view is checked again just before use.
  if (!_bannerView) CreateBannerView();
  engine::sdk::AdRequest request;
  Log::ToConsole("Loading banner ad...", true);
  _bannerView->LoadAd(request);
  // Forgets the finished routine, so that a later reload does not try to stop it.
  _adLoadRoutine = {};
}

// Replaces a load that is still waiting, so at most one LoadRoutine is pending; an existing view
// is reused.
void AdMobBannerAdViewer::ReloadAd() {
  if (_adLoadRoutine) StopCoroutine(_adLoadRoutine);
  _adLoadRoutine = StartCoroutine(LoadRoutine());
}

void AdMobBannerAdViewer::ReloadAdWithCooldown() {
  // Cleared before the load, so that if this attempt fails HandleLoadFailed can schedule the next.
  isRetryScheduled = false;
  ReloadAd();
}

// ConsecutiveFails and _hasEverLoaded are kept, so a recreated view is still judged by the earlier
// history.
void AdMobBannerAdViewer::DestroyAd() {
  if (!_bannerView) return;
  Log::ToConsole("Destroying banner ad.", true);
  _bannerView->Destroy();
  _bannerView.reset();
  isLiveBannerReady_ = false;
  _liveBannerReadyCount = 0;
}

void AdMobBannerAdViewer::SetAdVisibility(bool value) {
  // Without a view IsShowing keeps its old value as well.
  if (!_bannerView) return;
  if (value)
    _bannerView->Show();
  else
    _bannerView->Hide();
  set_IsShowing(value);
}

float AdMobBannerAdViewer::GetWidthInPixels() { return _bannerView ? _bannerView->GetWidthInPixels() : 0.0f; }
float AdMobBannerAdViewer::GetHeightInPixels() { return _bannerView ? _bannerView->GetHeightInPixels() : 0.0f; }

void AdMobBannerAdViewer::HandleLoaded() {
  Log::ToConsole("Banner view loaded an ad with response : " +
                    (_bannerView ? _bannerView->GetResponseInfo().ToString() : std::string()), true);
  ConsecutiveFails = 0;
  _hasEverLoaded = true;
  ++_liveBannerReadyCount;
  isRetryScheduled = false;
  isLiveBannerReady_ = true;
  CustomAdManager* house = CustomAdManager::Instance();
  // In an excluded scene the ad is kept ready but hidden, and preferLiveBanner is left untouched.
  if (CustomAdManager::ForceHideAllBanners || (house && house->IsSceneExcluded())) {
    Log::ToConsole("🚫 Banner loaded but hidden due to exclusions.", true);
    SetAdVisibility(false);
    return;
  }
  // Raised before hiding, so a house banner request still waiting for the end of this frame is
  // refused instead of appearing beside the live one.
  CustomAdManager::preferLiveBanner = true;
  if (house) house->HideCustomBanner();
  Log::ToConsole("🟢 Showing live banner (loaded)", true);
  SetAdVisibility(true);
}

// Each load adds one to the ready count and each failure takes one off, down to zero. After two
// loads, a first failure leaves 1 and the live banner stays; a second leaves 0 with two failures
// in a row, which reaches MAX_FAILS_BEFORE_FALLBACK and brings in the house banner.
void AdMobBannerAdViewer::HandleLoadFailed(const engine::sdk::LoadAdError& error) {
  ++ConsecutiveFails;
  _liveBannerReadyCount = std::max(0, _liveBannerReadyCount - 1);
  isLiveBannerReady_ = _liveBannerReadyCount > 0;
  Log::ToConsole("❌ Banner failed to load: " + error.ToString() + " (fail #" + std::to_string(ConsecutiveFails) +
                     ") | readyCount: " + std::to_string(_liveBannerReadyCount), true);
  if (_hasEverLoaded) {
    if (_liveBannerReadyCount > 0) {
      Log::ToConsole("🟢 Keeping last shown live banner (still cached).", true);
      // Leaves before the retry below, so this branch schedules no reload of its own.
      return;
    }
    // After one load, a single failure only schedules a retry; the fallback waits for the second
    // in a row.
    if (ConsecutiveFails >= MAX_FAILS_BEFORE_FALLBACK) ForceFallbackToCustom();
  } else {
    // With no live banner ever loaded there is nothing to keep, so the first failure falls back at
    // once.
    ForceFallbackToCustom();
  }
  // One retry at a time: a failure that arrives while one is scheduled does not add another.
  if (!isRetryScheduled) {
    isRetryScheduled = true;
    Log::ToConsole("⏳ Retrying banner in " + engine::ToString(RETRY_DELAY_AFTER_ERROR) + " seconds...", true);
    InvokeNamed("ReloadAdWithCooldown", RETRY_DELAY_AFTER_ERROR);
  }
}

namespace {
// The house banner takes over unless banners are off or the scene allows none.
void ShowHouseBannerIfAllowed() {
  CustomAdManager* house = CustomAdManager::Instance();
  if (CustomAdManager::ForceHideAllBanners || !house || house->IsSceneExcluded()) return;
  // Must be lowered before the request, because ShowCustomBannerLater refuses while it is set.
  CustomAdManager::preferLiveBanner = false;
  if (!house->IsShowingCustomBanner()) house->ShowCustomBanner();
}
}  // namespace

void AdMobBannerAdViewer::ForceFallbackToCustom() {
  // HandleLoadFailed has already recomputed this flag from the ready count, so a banner still
  // counted as ready is not replaced.
  if (isLiveBannerReady_) return;
  Log::ToConsole("🟡 Switching to custom fallback banner.", true);
  SetAdVisibility(false);
  isLiveBannerReady_ = false;
  ShowHouseBannerIfAllowed();
}

void AdMobBannerAdViewer::HandleInternetLost() {
  Log::ToConsole("📴 Internet lost — checking banner state...", true);
  // An ad that has already loaded needs no connection to stay on screen, so only a missing one is
  // replaced.
  if (isLiveBannerReady_ && _bannerView) {
    Log::ToConsole("🟢 Keeping current live banner visible (offline).", true);
    return;
  }
  Log::ToConsole("🟡 No live banner — showing custom fallback.", true);
  isLiveBannerReady_ = false;
  SetAdVisibility(false);
  ShowHouseBannerIfAllowed();
}

void AdMobBannerAdViewer::HandleInternetRestored() {
  Log::ToConsole("🌐 Internet restored — retrying live banner.", true);
  // The house banner steps down before a live one has loaded; if the reload fails,
  // HandleLoadFailed decides whether it returns.
  CustomAdManager::preferLiveBanner = true;
  if (CustomAdManager* house = CustomAdManager::Instance()) house->HideCustomBanner();
  // A retry already scheduled after a failure is left to run at its own time instead of being
  // doubled by this shorter one.
  if (!isRetryScheduled) {
    isRetryScheduled = true;
    InvokeNamed("ReloadAdWithCooldown", 2);
  }
}

}  // namespace game::ZizuVazUdivaz::Modules::Ads::Scripts
