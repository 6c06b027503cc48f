#pragma once
// The settings screen's privacy-options button: made interactable by the consent step exactly
// when the user's region requires privacy options.
#include "engine/core/core.h"
#include "engine/ui/ui.h"

namespace game::ZizuVazUdivaz::Modules::Ads::Scripts {

class UMPPrivacyButton : public engine::Behaviour {
 public:
  engine::Ref<engine::Button> privacyButton;
};

}  // namespace game::ZizuVazUdivaz::Modules::Ads::Scripts
