/*
 * Shows and hides the house banner for a single surviving manager. A show request is decided at
 * the end of the frame, against the flags as they stand then, so changes made later in the same
 * frame still count. Both static flags return to false on each program load, since statics would
 * otherwise carry over from the previous run.
 */
#include "ZizuVazUdivaz/Modules/Ads/CustomAdManager.h"

#include <algorithm>

namespace game {

namespace {
const bool g_reset = engine::RegisterProgramLoad([] {
  CustomAdManager::preferLiveBanner = false;
  CustomAdManager::ForceHideAllBanners = false;
});
}  // namespace

void CustomAdManager::Awake() {
  (void)g_reset;
  // The first manager wins; a later copy destroys its object and returns before it can replace
  // instance_ or be kept across scenes.
  if (instance_) {
    engine::Destroy(gameObject());
    return;
  }
  instance_ = this;
  engine::DontDestroyOnLoad(gameObject());
}

void CustomAdManager::ShowCustomBanner() { StartCoroutine(ShowCustomBannerLater()); }

engine::Routine CustomAdManager::ShowCustomBannerLater() {
  co_await engine::WaitForEndOfFrame();
  // Any one of these refuses the request silently, and it is not retried; the caller has to ask
  // again once the condition has passed.
  if (!hasCustomBannerAd || preferLiveBanner || ForceHideAllBanners || IsSceneExcluded()) co_return;
  if (customBannerRoot) customBannerRoot->SetActive(true);
}

// A show still waiting for the frame's end is not cancelled here. The live banner viewer raises
// preferLiveBanner before it calls this, which makes that waiting show refuse itself.
void CustomAdManager::HideCustomBanner() {
  if (customBannerRoot) customBannerRoot->SetActive(false);
}

bool CustomAdManager::IsShowingCustomBanner() const { return customBannerRoot && customBannerRoot->activeSelf(); }

bool CustomAdManager::IsSceneExcluded() const {
  engine::Scene* active = engine::SceneManager::GetActiveScene();
  // With no active scene there is nothing to exclude, so banners stay allowed.
  if (!active) return false;
  return std::find(excludedSceneEnums.begin(), excludedSceneEnums.end(), active->buildIndex()) !=
         excludedSceneEnums.end();
}

}  // namespace game
