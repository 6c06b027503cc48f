#pragma once
// What the ads facade sees of a banner placement, whichever network serves it.
#include "engine/core/core.h"

namespace game::ZizuVazUdivaz::Scripts {
enum class BannerAdSizeEnum { Banner = 0, MediumRectangle = 2, LeaderBoard = 4, AdaptiveBanner = 5 };
}  // namespace game::ZizuVazUdivaz::Scripts

namespace game::ZizuVazUdivaz::Modules::Ads::Scripts {

class BannerAdViewer : public engine::Behaviour {
 public:
  static constexpr float RETRY_DELAY_AFTER_ERROR = 10;

  bool IsShowing() const { return isShowing_; }

  virtual void ReloadAd() = 0;
  virtual void DestroyAd() = 0;
  virtual void SetAdVisibility(bool value) = 0;
  virtual float GetWidthInPixels() = 0;
  virtual float GetHeightInPixels() = 0;

 protected:
  void set_IsShowing(bool v) { isShowing_ = v; }

 private:
  bool isShowing_ = false;
};

}  // namespace game::ZizuVazUdivaz::Modules::Ads::Scripts
