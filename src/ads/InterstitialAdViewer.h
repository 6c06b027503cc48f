#pragma once
// What the ads facade sees of a full-screen placement, and the load states of the viewers.
#include "engine/core/core.h"

namespace game {

enum class AdLoadState { None = 0, Loading = 1, Loaded = 2, Failed = 3, Showing = 4 };

class InterstitialAdViewer : public engine::Behaviour {
 public:
  // Stamped at creation, so the spacing rule also holds before the first interstitial.
  float LastInterstitialShownTime = static_cast<float>(engine::Time::time());

  virtual void LoadInterstitialAd() = 0;
  virtual void ShowInterstitialAd() = 0;
};

}  // namespace game
