#pragma once
// House ads: the app's own banner (and a full-screen panel) promoting the maker's other apps.
// The banner is the fallback of the banner policy: shown wherever a banner is wanted and no live
// banner can be. The facade and the live banner viewer drive it through the two static flags
// and the show and hide operations; it never looks at the live banner itself.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/render/sprite.h"
#include "engine/ui/ui.h"

namespace game {

// One promoted app.
struct CustomAdItem {
  // Its name also names the promoted app in analytics.
  std::shared_ptr<engine::Sprite> icon;
  std::string adText;
  std::string adLink;
};

// Shows and hides the house banner and panel, filled from the promoted apps.
class CustomAdManager : public engine::Behaviour {
 public:
  bool hasCustomBannerAd = true;
  engine::Ref<engine::GameObject> customBannerRoot;
  engine::Ref<engine::Image> bannerBG;
  engine::Ref<engine::Image> bannerIcon;
  engine::Ref<engine::Text> bannerText;
  engine::Ref<engine::Image> bannerCTAIcon;
  std::shared_ptr<engine::Sprite> sharedBannerBG;
  std::shared_ptr<engine::Sprite> sharedCTAIcon;
  std::vector<CustomAdItem> bannerAds;
  float bannerRotationInterval = 30;
  bool hasCustomInterstitialAd = true;
  engine::Ref<engine::GameObject> customInterstitialRoot;
  engine::Ref<engine::Image> interstitialImage;
  std::shared_ptr<engine::Sprite> sharedInterstitialBG;
  std::vector<CustomAdItem> interstitialAds;
  // Scenes (values of CookingEnums.Scenes, i.e. build indexes) in which no banner may show.
  std::vector<int> excludedSceneEnums;
  int currentBannerIndex = 0;
  int currentInterstitialIndex = 0;
  bool rotatingBanner = false;
  static inline bool preferLiveBanner = false;
  static inline bool ForceHideAllBanners = false;
  bool appInFocus = true;

  static CustomAdManager* Instance() { return instance_.get(); }

  // Asks for the house banner; it is shown, or refused, at the end of the next frame.
  void ShowCustomBanner();
  void HideCustomBanner();
  void HideCustomInterstitial();
  void ShowCustomInterstitial();
  void HideAllCustomAds();
  bool IsShowingCustomBanner() const;
  bool IsSceneExcluded() const;
  void HideAndShowCustomRoot(bool hide);
  void OnBannerClicked();
  void OnApplicationFocus(bool focused) override;
  void OnApplicationPause(bool paused) override;

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::Routine DelayedShow();
  engine::Routine RotateBanner();
  void UpdateBanner();
  void SendBannerEvent(const CustomAdItem& item, const char* suffix);
  static inline engine::Ref<CustomAdManager> instance_;
};

// Lays the house banner's parts out to the screen width: a left group at the left edge, the
// store badge and the call-to-action spread evenly over the rest.
class AdaptiveTopBanner : public engine::Behaviour {
 public:
  engine::Ref<engine::RectTransform> leftGroup;
  engine::Ref<engine::RectTransform> rightGroup;
  engine::Ref<engine::RectTransform> gpRect;
  engine::Ref<engine::RectTransform> ctaRect;
  float horizontalInsetRatio = 0.08f;

  void AdjustLayout();
  void AdjustAllCustomIcons();

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::Ref<engine::RectTransform> bannerRect;
};

}  // namespace game
