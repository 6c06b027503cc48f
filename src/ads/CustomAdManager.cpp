/*
 * Shows the app's own ads when no live ad is to be shown, and lays out the house banner. Showing
 * is delayed and then checked against the static flags that AdsHandler sets, so a decision made
 * during the wait still counts. Once visible, a single coroutine steps through the banner list,
 * and each step sends a view event. The layout class works separately, on rectangles alone.
 */
#include "ads/CustomAdManager.h"

#include <algorithm>

#include "ads/SceneExclusion.h"
#include "services/analytics/AnalyticsHandler.h"
#include "engine/core/strings.h"
#include "engine/sdk/sdk.h"

namespace game {

namespace {
// The flags are static and belong to no scene object, so they are reset through this hook and not
// in Awake.
const bool g_reset = engine::RegisterProgramLoad([] {
  CustomAdManager::preferLiveBanner = false;
  CustomAdManager::ForceHideAllBanners = false;
});
}  // namespace

void CustomAdManager::Awake() {
  (void)g_reset;
  // The first instance stays across scenes; a later copy removes its own object.
  if (instance_ && instance_.get() != this) {
    engine::Destroy(gameObject());
    return;
  }
  instance_ = this;
  engine::DontDestroyOnLoad(gameObject());
}

void CustomAdManager::Start() {
  if (bannerBG) {
    if (auto* button = bannerBG->gameObject()->GetComponent<engine::Button>()) {
      // Clearing first keeps a click from being handled twice, but it also drops listeners added
      // elsewhere before Start.
      button->onClick.RemoveAllListeners();
      button->onClick.AddListener(engine::Delegate<void()>::Bind(this, &CustomAdManager::OnBannerClicked));
    } else {
      engine::log::Warning(":warning: No Button component found on customBannerRoot!");
    }
  } else {
    engine::log::Warning(":warning: No Button component found on customBannerRoot!");
  }
  HideCustomBanner();
  HideCustomInterstitial();
}

// Returns before anything is visible; DelayedShow may still decide against the banner.
void CustomAdManager::ShowCustomBanner() { StartCoroutine(DelayedShow()); }

engine::Routine CustomAdManager::DelayedShow() {
  // A live banner that becomes ready meanwhile wins: the flags are read after the wait.
  co_await engine::WaitNextFrame();
  co_await engine::WaitForEndOfFrame();
  if (!appInFocus) {
    engine::log::Info("❌ Skipping banner: app not in focus");
    co_return;
  }
  if (ForceHideAllBanners) {
    engine::log::Info(":no_entry_sign: Custom banner suppressed — ForceHideAllBanners active");
    co_return;
  }
  if (preferLiveBanner) {
    engine::log::Info(":warning: Custom banner skipped — live ad preferred");
    co_return;
  }
  if (!hasCustomBannerAd || !customBannerRoot) co_return;
  // Checked here as well as in AdsHandler, since the active scene may have changed during the
  // wait.
  if (IsSceneExcluded()) {
    engine::log::Info(":no_entry: Skipping banner — scene excluded.");
    co_return;
  }
  engine::log::Info(":large_green_circle: Showing custom banner ad");
  // Activate first: UpdateBanner does nothing while the banner text is inactive in the hierarchy.
  customBannerRoot->SetActive(true);
  UpdateBanner();
  // A loop from an earlier show may still be in its wait; it sees the root active again and
  // carries on, so a second one would rotate at double speed.
  if (!rotatingBanner) StartCoroutine(RotateBanner());
}

void CustomAdManager::SendBannerEvent(const CustomAdItem& item, const char* suffix) {
  std::string name = item.icon ? item.icon->name() : std::string();
  // Straight to the SDK: neither queued by the analytics handler nor tagged with the user type.
  engine::sdk::Analytics().LogEvent(
      "custom_banner_data", {{"game_name", AnalyticsHandler::RemoveTemplateAndCloneText(name) + suffix}});
}

// Each call that passes the checks sends a "_viewed" event, so rotation reports a view per step,
// even when the list has one entry.
void CustomAdManager::UpdateBanner() {
  if (bannerAds.empty() || !bannerText || !bannerText->gameObject()->activeInHierarchy()) return;
  if (!engine::sdk::Device().Info().graphicsDevicePresent) {
    engine::log::Warning("❌ Graphics device not ready, skipping banner update");
    return;
  }
  // The modulo keeps the index valid if the list became shorter: index 4 with 3 entries picks
  // entry 1.
  const CustomAdItem& item = bannerAds[static_cast<size_t>(currentBannerIndex) % bannerAds.size()];
  if (bannerBG && sharedBannerBG) bannerBG->sprite = sharedBannerBG;
  if (bannerIcon) bannerIcon->sprite = item.icon;
  SendBannerEvent(item, "_viewed");
  engine::log::Info((item.icon ? item.icon->name() : std::string()) + "_viewed");
  bannerText->text = item.adText;
  if (bannerCTAIcon && sharedCTAIcon) bannerCTAIcon->sprite = sharedCTAIcon;
}

engine::Routine CustomAdManager::RotateBanner() {
  rotatingBanner = true;
  // Hiding the banner does not cancel the wait. The loop ends at its next check, up to one
  // interval later, and only then clears the flag.
  while (customBannerRoot && customBannerRoot->activeSelf()) {
    co_await engine::WaitForSeconds(bannerRotationInterval);
    // With 3 ads the index runs 0, 1, 2, 0. The empty test prevents a modulo by zero.
    if (!bannerAds.empty()) currentBannerIndex = (currentBannerIndex + 1) % static_cast<int>(bannerAds.size());
    UpdateBanner();
  }
  rotatingBanner = false;
}

void CustomAdManager::OnBannerClicked() {
  if (bannerAds.empty() || !hasCustomBannerAd) return;
  // Uses the same index as UpdateBanner, so the click is credited to the entry that index selects.
  const CustomAdItem& item = bannerAds[static_cast<size_t>(currentBannerIndex) % bannerAds.size()];
  SendBannerEvent(item, "_clicked");
  engine::sdk::UrlOpener().OpenURL(item.adLink);
  engine::log::Info((item.icon ? item.icon->name() : std::string()) + " clicked");
}

void CustomAdManager::HideCustomBanner() {
  if (customBannerRoot) customBannerRoot->SetActive(false);
}

void CustomAdManager::HideCustomInterstitial() {
  if (customInterstitialRoot) customInterstitialRoot->SetActive(false);
}

void CustomAdManager::ShowCustomInterstitial() {
  if (!hasCustomInterstitialAd || !customInterstitialRoot || interstitialAds.empty()) return;
  if (IsSceneExcluded()) {
    engine::log::Info(":no_entry: Skipping interstitial — scene excluded.");
    return;
  }
  if (sharedInterstitialBG) {
    if (interstitialImage) interstitialImage->sprite = sharedInterstitialBG;
  } else {
    engine::log::Warning(":warning: No shared interstitial background assigned!");
  }
  customInterstitialRoot->SetActive(true);
  // The log counts from one: with 3 entries, index 2 is logged as #3 and then wraps to 0.
  engine::log::Info(engine::Format(":large_green_circle: Showing custom interstitial #{0}", currentInterstitialIndex + 1));
  currentInterstitialIndex = (currentInterstitialIndex + 1) % static_cast<int>(interstitialAds.size());
}

// Clearing the flags makes this last: later shows return early, and so does a banner show still in
// its delay. Nothing in this class sets them again.
void CustomAdManager::HideAllCustomAds() {
  if (hasCustomBannerAd) {
    HideCustomBanner();
    hasCustomBannerAd = false;
  }
  if (hasCustomInterstitialAd) {
    HideCustomInterstitial();
    hasCustomInterstitialAd = false;
  }
  engine::log::Info(":broom: All custom ads disabled.");
}

bool CustomAdManager::IsShowingCustomBanner() const { return customBannerRoot && customBannerRoot->activeSelf(); }

bool CustomAdManager::IsSceneExcluded() const { return ActiveSceneExcluded(excludedSceneEnums, ":no_entry"); }

void CustomAdManager::HideAndShowCustomRoot(bool hide) {
  if (customBannerRoot) customBannerRoot->SetActive(hide);
}

// Focus and pause write the same flag, so the latest event wins. It is read only when a banner is
// about to show; a running rotation ignores it.
void CustomAdManager::OnApplicationFocus(bool focused) { appInFocus = focused; }
void CustomAdManager::OnApplicationPause(bool paused) { appInFocus = !paused; }

// --- layout --------------------------------------------------------------------------------

void AdaptiveTopBanner::Awake() { bannerRect = gameObject()->GetComponent<engine::RectTransform>(); }

void AdaptiveTopBanner::Start() {
  AdjustLayout();
  engine::log::Info("Adjusted the Custom Ads in start method");
}

void AdaptiveTopBanner::AdjustAllCustomIcons() {
  engine::log::Info("Custom Banner Ads Adjusted");
  AdjustLayout();
}

// Pins the left group to the left edge, gives the right group the remaining width, and spreads
// badge and button with equal gaps. For width 1000, inset 20 and a left group of 400, the right
// group gets 1000 - (40 + 400) = 560. A badge of 150 and a button of 110 leave 300, so the gap is
// 100, the badge starts at 100 and the button at 150 + 200 = 350.
void AdaptiveTopBanner::AdjustLayout() {
  if (!bannerRect) return;
  using engine::RectTransform;
  using engine::Vector2;
  const Vector2 leftMiddle{0.0f, 0.5f};
  float width = bannerRect->rect().width;
  float inset = width * horizontalInsetRatio;
  float leftWidth = 0;
  if (leftGroup) {
    leftGroup->set_anchorMin(leftMiddle);
    leftGroup->set_anchorMax(leftMiddle);
    leftGroup->set_pivot(leftMiddle);
    leftGroup->set_anchoredPosition({inset, 0});
    // The rebuild has to come before the width is read, or the right group would be sized from an
    // outdated layout.
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(leftGroup.get());
    leftWidth = leftGroup->rect().width;
  }
  float rightWidth = std::max(0.0f, width - (2 * inset + leftWidth));
  if (rightGroup) {
    const Vector2 rightMiddle{1.0f, 0.5f};
    rightGroup->set_anchorMin(rightMiddle);
    rightGroup->set_anchorMax(rightMiddle);
    rightGroup->set_pivot(rightMiddle);
    rightGroup->set_anchoredPosition({-inset, 0});
    rightGroup->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, rightWidth);
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rightGroup.get());
  }
  float badge = gpRect ? gpRect->rect().width : 0.0f;
  float cta = ctaRect ? ctaRect->rect().width : 0.0f;
  // Three gaps: before the badge, between the two, and after the button. A missing piece counts as
  // width 0, and content that is too wide gives a gap of 0 instead of a negative one.
  float gap = std::max(0.0f, (rightWidth - badge - cta) / 3);
  for (auto* r : {gpRect.get(), ctaRect.get()}) {
    if (!r) continue;
    // With anchors and pivot at the left middle, the x positions set below are the distance from
    // the parent's left edge to the piece's own left edge.
    r->set_anchorMin(leftMiddle);
    r->set_anchorMax(leftMiddle);
    r->set_pivot(leftMiddle);
  }
  if (gpRect) gpRect->set_anchoredPosition({gap, 0});
  if (ctaRect) ctaRect->set_anchoredPosition({badge + 2 * gap, 0});
}

}  // namespace game
