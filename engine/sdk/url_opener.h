#pragma once
// Opening addresses and other apps. Every launch is xdg-open with an argument vector through
// the engine's spawner (common.h), never a shell. The URL opener lets only http, https,
// mailto and the store's own scheme (a setting) through; mail is a "mailto:" address. The
// installed apps are a configured list of URL schemes; only those launch.
#include <string>
#include <string_view>
#include <vector>

#include "engine/sdk/common.h"

namespace engine::sdk {

// The scheme of an address, lower-cased ("" when it has none).
std::string UrlScheme(std::string_view url);

// Opens web, mail and store addresses.
class IUrlOpener {
 public:
  virtual ~IUrlOpener() = default;
  // True when the address was handed to the desktop.
  virtual bool OpenURL(std::string_view url) = 0;
};

// The scheme store pages use.
struct UrlOpenerSettings {
  std::string storeScheme = "market";
};

// Hands checked addresses to the desktop, never through a shell.
class LocalUrlOpener : public IUrlOpener, public LocalBase {
 public:
  using Interface = IUrlOpener;
  using Settings = UrlOpenerSettings;
  explicit LocalUrlOpener(UrlOpenerSettings s = {}) : s_(std::move(s)) {}
  // Refused with a log line: another scheme, control characters or spaces, nothing after the
  // scheme, or no display to show it on.
  bool OpenURL(std::string_view url) override;
  bool Allowed(std::string_view url) const;
  UrlOpenerSettings& config() { return s_; }
  const std::vector<std::string>& opened() const { return opened_; }

 private:
  UrlOpenerSettings s_;
  std::vector<std::string> opened_;
};

// Finds and opens other installed apps by their address scheme.
class IInstalledApps {
 public:
  virtual ~IInstalledApps() = default;
  // True when an installed app handles the address's scheme.
  virtual bool CanOpenApp(std::string_view url) const = 0;
  // Opens the address in that app; false when none handles it.
  virtual bool LaunchApp(std::string_view url) = 0;
};

// The schemes the local stand-in treats as installed.
struct InstalledAppsSettings {
  std::vector<std::string> schemes;  // "otherapp" or "otherapp://"
};

// Answers from the schemes in its settings.
class LocalInstalledApps : public IInstalledApps, public LocalBase {
 public:
  using Interface = IInstalledApps;
  using Settings = InstalledAppsSettings;
  explicit LocalInstalledApps(InstalledAppsSettings s = {}) : s_(std::move(s)) {}
  bool CanOpenApp(std::string_view url) const override;
  bool LaunchApp(std::string_view url) override;
  InstalledAppsSettings& config() { return s_; }

 private:
  InstalledAppsSettings s_;
};

}  // namespace engine::sdk
