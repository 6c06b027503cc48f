#pragma once
// The house banner: the app's own promotion of the maker's apps, shown wherever a banner is
// wanted and no live banner can be. The facade and the live banner viewer drive it through the
// two static flags and the show and hide operations.
#include <vector>

#include "engine/core/core.h"

namespace game {

class CustomAdManager : public engine::Behaviour {
 public:
  bool hasCustomBannerAd = true;
  engine::Ref<engine::GameObject> customBannerRoot;
  // Scenes (build indexes of CookingEnums.Scenes) in which no banner of any kind may show.
  std::vector<int> excludedSceneEnums;

  static inline bool preferLiveBanner = false;
  static inline bool ForceHideAllBanners = false;

  static CustomAdManager* Instance() { return instance_.get(); }

  // Asks for the house banner; it is shown, or refused, at the end of the next frame.
  void ShowCustomBanner();
  void HideCustomBanner();
  bool IsShowingCustomBanner() const;
  bool IsSceneExcluded() const;

 protected:
  void Awake() override;

 private:
  engine::Routine ShowCustomBannerLater();
  static inline engine::Ref<CustomAdManager> instance_;
};

}  // namespace game
