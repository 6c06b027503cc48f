#pragma once
// Whether another of the maker's apps is installed, and opening it or else its store page.
#include <string_view>

namespace game {

struct AppLauncherHelper {
  // True when an installed app handles the address.
  static bool CanOpenApp(std::string_view urlScheme);
  static bool IsAppInstalled(std::string_view urlScheme) { return CanOpenApp(urlScheme); }
  // Opens the installed app, or the store page when it is not installed (tested at the call).
  static void LaunchOrRedirect(std::string_view urlScheme, std::string_view storeUrl);
};

}  // namespace game
