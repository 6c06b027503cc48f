/*
 * On each showing, binds the app buttons anew and sets their pictures from a fresh install check.
 */
#include "shell/popups/MoreCookingAppsPopUp.h"

#include "crosspromo/AppLauncherHelper.h"
#include "services/core/PluginManager.h"

namespace game::CookingScripts::PopUps {

void MoreCookingAppsPopUp::Show() {
  PopUp::Show();
  for (const AppSetupData& app : _appSetupData) {
    if (!app.Button) continue;
    // Show can run many times; without this, a tap after the second showing would launch twice.
    app.Button->onClick.RemoveAllListeners();
    if (auto* image = app.Button->GetComponent<engine::Image>(); image && app.Icon) image->sprite = app.Icon;
    // This result only picks the picture; a tap passes scheme and store address to
    // LaunchOrRedirect.
    bool installed = AppLauncherHelper::IsAppInstalled(app.AndroidUrlScheme);
    app.Button->onClick.AddListener(this, [scheme = app.AndroidUrlScheme, store = app.PlayStoreUrl] {
      if (auto* plugin = PluginManager::Instance()) plugin->PlaySound(CommonSound::ButtonClick);
      AppLauncherHelper::LaunchOrRedirect(scheme, store);
    });
    if (app.AvailabilityStatusImage) app.AvailabilityStatusImage->sprite = installed ? _openSprite : _downloadSprite;
  }
}

}  // namespace game::CookingScripts::PopUps
