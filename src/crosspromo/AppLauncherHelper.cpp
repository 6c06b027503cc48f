/*
 * Tests whether an installed app handles a scheme and opens that app, or else the store page. A
 * test that throws is logged and counts as not installed, so a launch then goes on to the store.
 */
#include "crosspromo/AppLauncherHelper.h"

#include <string>

#include "engine/core/log.h"
#include "engine/sdk/sdk.h"

namespace game {

bool AppLauncherHelper::CanOpenApp(std::string_view urlScheme) {
  if (urlScheme.empty()) return false;
  try {
    return engine::sdk::InstalledApps().CanOpenApp(urlScheme);
  } catch (const std::exception& e) {
    engine::log::Warning(std::string("Cannot tell whether an app handles ") + std::string(urlScheme) + ": " + e.what());
    return false;
  }
}

void AppLauncherHelper::LaunchOrRedirect(std::string_view urlScheme, std::string_view storeUrl) {
  if (CanOpenApp(urlScheme)) {
    // An app that is installed but fails to launch is only logged; the store page does not open in
    // its place.
    if (!engine::sdk::InstalledApps().LaunchApp(urlScheme)) engine::log::Warning("Could not open " + std::string(urlScheme));
    return;
  }
  if (storeUrl.empty()) {
    engine::log::Info("No store page is set for " + std::string(urlScheme) + "; nothing opens");
    return;
  }
  engine::sdk::UrlOpener().OpenURL(storeUrl);
}

}  // namespace game
