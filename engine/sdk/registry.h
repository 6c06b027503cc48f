#pragma once
// Where app code finds the current implementation of each SDK: `engine::sdk::Analytics()`...
// The local stand-ins are made on first use from the settings file; tests configure them
// (`sdk::Local<sdk::LocalConsent>().config().formRequired = true;`) or install scripted ones
// (`sdk::Install(std::make_unique<MyConsent>())`). Everything belongs to the running engine:
// a new Runtime starts with fresh stand-ins. Main thread only. Do not keep the returned
// references across frames; ask again.
#include <memory>
#include <stdexcept>

#include "engine/sdk/settings.h"

namespace engine::sdk {

// The settings read when the first stand-in was needed.
const SdkSettings& Settings();
// Drops every implementation (pending answers included) and reads the settings file again.
void Reset();

IAnalytics& Analytics();
ICrashReporting& CrashReporting();
IRemoteConfig& RemoteConfig();
IConsent& Consent();
IMainAds& MainAds();
ISecondAds& SecondAds();
INotifications& Notifications();
IInAppReview& InAppReview();
IInAppUpdate& InAppUpdate();
IGallery& Gallery();
IUrlOpener& UrlOpener();
IInstalledApps& InstalledApps();
IAppShortcuts& AppShortcuts();
IGyroscope& Gyroscope();
IDeviceInfo& Device();

// Replaces the current implementation.
void Install(std::unique_ptr<IAnalytics> impl);
void Install(std::unique_ptr<ICrashReporting> impl);
void Install(std::unique_ptr<IRemoteConfig> impl);
void Install(std::unique_ptr<IConsent> impl);
void Install(std::unique_ptr<IMainAds> impl);
void Install(std::unique_ptr<ISecondAds> impl);
void Install(std::unique_ptr<INotifications> impl);
void Install(std::unique_ptr<IInAppReview> impl);
void Install(std::unique_ptr<IInAppUpdate> impl);
void Install(std::unique_ptr<IGallery> impl);
void Install(std::unique_ptr<IUrlOpener> impl);
void Install(std::unique_ptr<IInstalledApps> impl);
void Install(std::unique_ptr<IAppShortcuts> impl);
void Install(std::unique_ptr<IGyroscope> impl);
void Install(std::unique_ptr<IDeviceInfo> impl);

namespace detail {
inline IAnalytics& Current(IAnalytics*) { return Analytics(); }
inline ICrashReporting& Current(ICrashReporting*) { return CrashReporting(); }
inline IRemoteConfig& Current(IRemoteConfig*) { return RemoteConfig(); }
inline IConsent& Current(IConsent*) { return Consent(); }
inline IMainAds& Current(IMainAds*) { return MainAds(); }
inline ISecondAds& Current(ISecondAds*) { return SecondAds(); }
inline INotifications& Current(INotifications*) { return Notifications(); }
inline IInAppReview& Current(IInAppReview*) { return InAppReview(); }
inline IInAppUpdate& Current(IInAppUpdate*) { return InAppUpdate(); }
inline IGallery& Current(IGallery*) { return Gallery(); }
inline IUrlOpener& Current(IUrlOpener*) { return UrlOpener(); }
inline IInstalledApps& Current(IInstalledApps*) { return InstalledApps(); }
inline IAppShortcuts& Current(IAppShortcuts*) { return AppShortcuts(); }
inline IGyroscope& Current(IGyroscope*) { return Gyroscope(); }
inline IDeviceInfo& Current(IDeviceInfo*) { return Device(); }
}  // namespace detail

// The local stand-in in use (`Local<LocalMainAds>()`); throws std::logic_error when another
// implementation was installed.
template <class L>
L& Local() {
  using I = typename L::Interface;
  if (auto* l = dynamic_cast<L*>(&detail::Current(static_cast<I*>(nullptr)))) return *l;
  throw std::logic_error("the installed SDK implementation is not the local stand-in");
}

}  // namespace engine::sdk
