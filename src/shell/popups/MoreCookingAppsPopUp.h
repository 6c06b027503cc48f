#pragma once
// The maker's other cooking apps: each button opens the app when it is installed, else its store
// page; a small picture on each says which of the two a tap does. Checked each time it opens.
#include <memory>
#include <string>
#include <vector>

#include "shell/popups/PopUp.h"

namespace game::CookingScripts::PopUps {

class MoreCookingAppsPopUp : public PopUp {
 public:
  struct AppSetupData {
    std::string AndroidUrlScheme, PlayStoreUrl, AmazonStoreUrl, IosUrlScheme, AppStoreUrl;
    std::shared_ptr<engine::Sprite> Icon;
    engine::Ref<engine::Button> Button;
    engine::Ref<engine::Image> AvailabilityStatusImage;
  };

  std::shared_ptr<engine::Sprite> _openSprite, _downloadSprite;
  std::vector<AppSetupData> _appSetupData;

  void Show() override;
};

}  // namespace game::CookingScripts::PopUps
