#pragma once
// The settings screen's privacy-options button: reopens the consent SDK's privacy-options form
// and, once it closes, brings the main ad network up when consent now allows ads.
#include "engine/core/core.h"
#include "engine/ui/ui.h"

namespace game::ZizuVazUdivaz::Modules::Ads::Scripts {

class UMPPrivacyButton : public engine::Behaviour {
 public:
  static constexpr const char* IS_CONSENT_SHOWN_KEY = "IS_CONSENT_SHOWN_KEY";
  // The button on this object, taken when the component is created.
  engine::Ref<engine::Button> privacyButton;

  void ShowPrivacyOptionsForm();

 protected:
  void Awake() override;
  void Start() override;
};

}  // namespace game::ZizuVazUdivaz::Modules::Ads::Scripts
