/*
 * Routes the app's ad requests to the viewers and chooses between the live banner and the house
 * banner of CustomAdManager. One instance survives scene changes, and its gate opens once a
 * network is ready. Interstitial calls made before that are dropped, not queued, while banner
 * calls do not wait for the gate.
 */
#include "ads/AdsHandler.h"

#include "services/core/Log.h"
#include "ads/AdMobInitializer.h"
#include "ads/ConsentFormInitializer.h"
#include "ads/IronSourceInitializer.h"
#include "ads/AdMobBannerAdViewer.h"
#include "ads/CustomAdManager.h"

namespace game::ZizuVazUdivaz::Modules::Ads::Scripts {

namespace M = ::game::ZizuVazUdivaz::Initializer::Modules;

void AdsHandler::Start() {
  // A second copy, for instance from reloading its scene, removes itself and leaves the first in
  // charge.
  if (instance_) {
    engine::Destroy(gameObject());
    return;
  }
  instance_ = this;
  engine::DontDestroyOnLoad(gameObject());
  StartCoroutine(Gate());
}

engine::Routine AdsHandler::Gate() {
  // Either network is enough: consent together with the main one, or the second alone. The
  // instances are looked up on each check, so modules created later are noticed.
  co_await engine::WaitUntil([] {
    auto* consent = M::ConsentFormInitializer::Instance();
    auto* admob = M::AdMobInitializer::Instance();
    auto* second = M::IronSourceInitializer::Instance();
    return (consent && consent->IsInitialized() && admob && admob->IsInitialized()) ||
           (second && second->IsInitialized());
  });
  isInitialized_ = true;
}

void AdsHandler::ShowBannerAd() {
  // The flags are set before the house banner is asked to show, because its coroutine reads them
  // after a wait. The fallback branch must clear preferLiveBanner, or that coroutine would give
  // up.
  CustomAdManager::preferLiveBanner = true;
  CustomAdManager::ForceHideAllBanners = false;
  CustomAdManager* house = CustomAdManager::Instance();
  bool visible = false;
  auto* admob = M::AdMobInitializer::Instance();
  AdMobBannerAdViewer* live = admob ? admob->_adMobBannerAdViewer.get() : nullptr;
  if (house && house->IsSceneExcluded()) {
    Log::ToConsole(" Scene excluded — hide all banners.", true);
    CustomAdManager::preferLiveBanner = false;
    CustomAdManager::ForceHideAllBanners = true;
    house->HideCustomBanner();
  } else if (live && live->IsLiveBannerReady()) {
    Log::ToConsole(" Showing live banner ad...", true);
    if (house) house->HideCustomBanner();
    visible = true;
  } else {
    Log::ToConsole("No live banner ready — showing custom fallback", true);
    CustomAdManager::preferLiveBanner = false;
    if (house) house->ShowCustomBanner();
  }
  if (BannerAdViewer) BannerAdViewer->SetAdVisibility(visible);
}

void AdsHandler::HideBannerAd() {
  Log::ToConsole(" Hiding all banner ads", true);
  CustomAdManager::preferLiveBanner = false;
  // Also stops a house banner whose delayed show is still pending.
  CustomAdManager::ForceHideAllBanners = true;
  if (BannerAdViewer) BannerAdViewer->SetAdVisibility(false);
  if (CustomAdManager* house = CustomAdManager::Instance()) house->HideCustomBanner();
}

void AdsHandler::ShowInterstitialAd() {
  if (InterstitialAdViewer && HasInterstitialAds && isInitialized_) InterstitialAdViewer->ShowInterstitialAd();
}

void AdsHandler::LoadInterstitialAd() {
  if (HasInterstitialAds && isInitialized_ && InterstitialAdViewer) InterstitialAdViewer->LoadInterstitialAd();
}

void AdsHandler::LoadBannerAd() {
  if (HasBannerAds && BannerAdViewer) BannerAdViewer->ReloadAd();
}

bool AdsHandler::IsBannerAdShowing() const { return BannerAdViewer && BannerAdViewer->IsShowing(); }

std::pair<float, float> AdsHandler::BannerSize() const {
  if (!BannerAdViewer) return {0.0f, 0.0f};
  return {BannerAdViewer->GetWidthInPixels(), BannerAdViewer->GetHeightInPixels()};
}

void AdsHandler::OnApplicationFocus(bool focused) {
  // Returning to the app repeats the whole choice, so a changed scene or a lost live banner is
  // taken into account.
  if (focused && IsBannerAdShowing()) ShowBannerAd();
}

}  // namespace game::ZizuVazUdivaz::Modules::Ads::Scripts
