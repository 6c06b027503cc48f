#pragma once
// Device information, the gyroscope (none on a desktop) and app-icon shortcuts (none on a
// desktop: the stand-in only logs).
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/sdk/common.h"

namespace engine::sdk {

// What the app may read about the device.
struct DeviceInfo {
  std::string deviceModel;
  std::string processorType;
  std::string operatingSystem;
  int systemMemorySize = 0;  // MB
  std::string regionName;    // two letters ("US"), "" when unknown
  std::string systemLanguage;  // "English", "German"... "Unknown"
  std::string languageCode;    // "en"
  std::string installerName;
  std::string installMode;  // "Store", "DeveloperBuild", "Adhoc", "Enterprise", "Unknown"
  std::string productName;
  std::string version;
  std::string packageId;
  bool isDebugBuild = false;
  bool isAndroid = false;
  bool graphicsDevicePresent = true;
};

// The device-information SDK.
class IDeviceInfo {
 public:
  virtual ~IDeviceInfo() = default;
  virtual DeviceInfo Info() const = 0;
  // Local date and time now.
  virtual std::tm LocalTime() const = 0;
};

// "en_US.UTF-8" -> language "en", region "US"; "C" and "POSIX" are English without a region.
struct LocaleParts {
  std::string language;
  std::string region;
};
LocaleParts ParseLocale(std::string_view locale);
// "en" -> "English"; "Unknown" for codes without a name.
std::string LanguageName(std::string_view code, std::string_view region = {});

// Device values that replace what the system says.
struct DeviceSettings {
  // Unset fields are read from the system.
  std::optional<std::string> deviceModel, processorType, operatingSystem, region, language;
  std::optional<int> systemMemorySize;
  std::string installerName;
  std::optional<std::string> installMode;
  std::optional<bool> isDebugBuild, graphicsDevicePresent;
};

// Device information read from the desktop, or from its settings.
class LocalDeviceInfo : public IDeviceInfo, public LocalBase {
 public:
  using Interface = IDeviceInfo;
  using Settings = DeviceSettings;
  explicit LocalDeviceInfo(DeviceSettings s = {});
  DeviceInfo Info() const override;
  std::tm LocalTime() const override;
  DeviceSettings& config() { return s_; }

 private:
  DeviceSettings s_;
  DeviceInfo system_;  // read once
};

// The gyroscope SDK.
class IGyroscope {
 public:
  virtual ~IGyroscope() = default;
  virtual bool supported() const = 0;
  virtual bool enabled() const = 0;
  virtual void set_enabled(bool on) = 0;
  virtual Vector3 rotationRate() const = 0;  // radians per second
  virtual Quaternion attitude() const = 0;
};

// No gyroscope: a desktop has none.
class LocalGyroscope : public IGyroscope, public LocalBase {
 public:
  using Interface = IGyroscope;
  struct Settings {};
  explicit LocalGyroscope(Settings = {}) {}
  bool supported() const override { return false; }
  bool enabled() const override { return false; }
  void set_enabled(bool) override {}
  Vector3 rotationRate() const override { return Vector3(0.0f); }
  Quaternion attitude() const override { return Quaternion(1.0f, 0.0f, 0.0f, 0.0f); }
};

// The app-icon shortcuts SDK.
class IAppShortcuts {
 public:
  virtual ~IAppShortcuts() = default;
  virtual void AddShortcut(std::string_view id, std::string_view title, std::string_view iconType,
                           std::string_view subtitle) = 0;
  virtual void RemoveShortcut(std::string_view id) = 0;
  virtual void RemoveAllShortcuts() = 0;
};

// Logs the shortcuts it is given.
class LocalAppShortcuts : public IAppShortcuts, public LocalBase {
 public:
  using Interface = IAppShortcuts;
  struct Settings {};
  explicit LocalAppShortcuts(Settings = {}) {}
  void AddShortcut(std::string_view id, std::string_view title, std::string_view iconType,
                   std::string_view subtitle) override;
  void RemoveShortcut(std::string_view id) override;
  void RemoveAllShortcuts() override;
};

}  // namespace engine::sdk
