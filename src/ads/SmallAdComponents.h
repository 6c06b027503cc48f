#pragma once
// Scene-wired helpers around the ads: a fallback panel switch and a button that opens an address.
#include <string>

#include "engine/core/core.h"
#include "engine/ui/ui.h"

namespace game {

// Shows or hides the fallback ad panel.
class CustomAdHandler : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> customAdPanel;
  void ShowCustomAds();
  void HideCustomAds();
};

// Opens `appUrl` when its button is tapped.
class LoadCustomAdsLink : public engine::Behaviour {
 public:
  engine::Ref<engine::Button> button;
  std::string appUrl;
  void OpenLink();

 protected:
  void Start() override;
};

// A data asset type with no fields; nothing reads it.
struct AdsPreferencesSO {};

}  // namespace game
