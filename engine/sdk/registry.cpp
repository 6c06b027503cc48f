/*
 * Holds one implementation per SDK interface in a Services object that belongs to the Hub. An
 * accessor fetches that object through S(), which reads the settings file on first use, and Slot
 * then builds the local implementation if the slot is still empty. Install swaps a single slot and
 * Reset swaps the whole set; both wait for the workers first, because a running callback may still
 * use what is about to be destroyed.
 */
#include "engine/sdk/registry.h"

#include "engine/sdk/hub.h"

namespace engine::sdk {
namespace detail {

// A slot stays null until its accessor or Install fills it. Members are destroyed in reverse
// order, so settings, declared first, outlives the implementations.
struct Services {
  SdkSettings settings;
  std::unique_ptr<IAnalytics> analytics;
  std::unique_ptr<ICrashReporting> crash;
  std::unique_ptr<IRemoteConfig> remoteConfig;
  std::unique_ptr<IConsent> consent;
  std::unique_ptr<IMainAds> mainAds;
  std::unique_ptr<ISecondAds> secondAds;
  std::unique_ptr<INotifications> notifications;
  std::unique_ptr<IInAppReview> review;
  std::unique_ptr<IInAppUpdate> update;
  std::unique_ptr<IGallery> gallery;
  std::unique_ptr<IUrlOpener> urlOpener;
  std::unique_ptr<IInstalledApps> installedApps;
  std::unique_ptr<IAppShortcuts> shortcuts;
  std::unique_ptr<IGyroscope> gyroscope;
  std::unique_ptr<IDeviceInfo> device;
};

Services& Hub::services() {
  // The file is read once here and the result is reused until Reset, so later edits to the file go
  // unnoticed.
  if (!services_) {
    services_ = std::make_unique<Services>();
    services_->settings = LoadSettings(SettingsFilePath());
  }
  return *services_;
}

// Defined here, where Services is a complete type.
Hub::Hub() = default;

Hub::~Hub() {
  // Worker callbacks may still be running app code; let them end before anything goes.
  WaitWorkers();
  // Done in the destructor body, while the other members of the Hub still exist for the
  // implementations being destroyed.
  services_.reset();
}

namespace {
// Asks the Hub on each call instead of caching the object, so a new Hub or a Reset is picked up at
// once.
Services& S() { return Hub::Get().services(); }

// A callback running on a worker may still use the one being replaced.
template <class I>
void Replace(std::unique_ptr<I>& slot, std::unique_ptr<I> impl) {
  Hub::Get().WaitWorkers();
  // The assignment destroys the old implementation, hence the wait before it. A null impl empties
  // the slot, and the next accessor call builds the local one again.
  slot = std::move(impl);
}

template <class L, class I, class Set>
I& Slot(std::unique_ptr<I>& slot, const Set& settings) {
  if (!slot) slot = std::make_unique<L>(settings);
  return *slot;
}
}  // namespace
}  // namespace detail

using detail::S;
using detail::Replace;
using detail::Slot;

// Loads the settings if nothing has yet, but creates no implementation.
const SdkSettings& Settings() { return S().settings; }

void Reset() {
  auto& hub = detail::Hub::Get();
  hub.WaitWorkers();
  // The new set is complete before the swap, so a failure while loading leaves the old one in
  // place. After the swap fresh holds the old set, which is destroyed on return, when the Hub
  // already has the new one.
  auto fresh = std::make_unique<detail::Services>();
  fresh->settings = LoadSettings(SettingsFilePath());
  std::swap(hub.services(), *fresh);
}

// The returned reference is good until Install replaces this slot or Reset runs.
IAnalytics& Analytics() { return Slot<LocalAnalytics>(S().analytics, S().settings.analytics); }
// Crash reporting, like the shortcuts and the gyroscope below, starts from default settings
// instead of a section of the file.
ICrashReporting& CrashReporting() { return Slot<LocalCrashReporting>(S().crash, LocalCrashReporting::Settings{}); }
IRemoteConfig& RemoteConfig() { return Slot<LocalRemoteConfig>(S().remoteConfig, S().settings.remoteConfig); }
IConsent& Consent() { return Slot<LocalConsent>(S().consent, S().settings.consent); }
IMainAds& MainAds() { return Slot<LocalMainAds>(S().mainAds, S().settings.mainAds); }
ISecondAds& SecondAds() { return Slot<LocalSecondAds>(S().secondAds, S().settings.secondAds); }
// The local version starts checking for due notifications when it is built, so that begins with
// the first call here.
INotifications& Notifications() { return Slot<LocalNotifications>(S().notifications, S().settings.notifications); }
IInAppReview& InAppReview() { return Slot<LocalInAppReview>(S().review, S().settings.review); }
IInAppUpdate& InAppUpdate() { return Slot<LocalInAppUpdate>(S().update, S().settings.appUpdate); }
IGallery& Gallery() { return Slot<LocalGallery>(S().gallery, S().settings.gallery); }
IUrlOpener& UrlOpener() { return Slot<LocalUrlOpener>(S().urlOpener, S().settings.urlOpener); }
IInstalledApps& InstalledApps() { return Slot<LocalInstalledApps>(S().installedApps, S().settings.installedApps); }
IAppShortcuts& AppShortcuts() { return Slot<LocalAppShortcuts>(S().shortcuts, LocalAppShortcuts::Settings{}); }
IGyroscope& Gyroscope() { return Slot<LocalGyroscope>(S().gyroscope, LocalGyroscope::Settings{}); }
IDeviceInfo& Device() { return Slot<LocalDeviceInfo>(S().device, S().settings.device); }

// The overload is picked by the interface the class derives from: a unique_ptr to a class derived
// from IConsent converts to the IConsent one. A class that implements two of these interfaces
// needs an explicit cast. Installing before the first accessor call means the local version is not
// built.
void Install(std::unique_ptr<IAnalytics> impl) { Replace(S().analytics, std::move(impl)); }
void Install(std::unique_ptr<ICrashReporting> impl) { Replace(S().crash, std::move(impl)); }
void Install(std::unique_ptr<IRemoteConfig> impl) { Replace(S().remoteConfig, std::move(impl)); }
void Install(std::unique_ptr<IConsent> impl) { Replace(S().consent, std::move(impl)); }
void Install(std::unique_ptr<IMainAds> impl) { Replace(S().mainAds, std::move(impl)); }
void Install(std::unique_ptr<ISecondAds> impl) { Replace(S().secondAds, std::move(impl)); }
// Replacing the local implementation also discards its channels and both of its lists, so channels
// have to be registered again with the new one.
void Install(std::unique_ptr<INotifications> impl) { Replace(S().notifications, std::move(impl)); }
void Install(std::unique_ptr<IInAppReview> impl) { Replace(S().review, std::move(impl)); }
void Install(std::unique_ptr<IInAppUpdate> impl) { Replace(S().update, std::move(impl)); }
void Install(std::unique_ptr<IGallery> impl) { Replace(S().gallery, std::move(impl)); }
void Install(std::unique_ptr<IUrlOpener> impl) { Replace(S().urlOpener, std::move(impl)); }
void Install(std::unique_ptr<IInstalledApps> impl) { Replace(S().installedApps, std::move(impl)); }
void Install(std::unique_ptr<IAppShortcuts> impl) { Replace(S().shortcuts, std::move(impl)); }
void Install(std::unique_ptr<IGyroscope> impl) { Replace(S().gyroscope, std::move(impl)); }
void Install(std::unique_ptr<IDeviceInfo> impl) { Replace(S().device, std::move(impl)); }

}  // namespace engine::sdk
