#pragma once
// The stand-ins' settings: <persistentDataPath>/sdk_settings.json. A missing file means the
// defaults; a malformed file, or a value of the wrong type, gets a log line and the default.
// Every outside address is empty by default (offline). Layout (every key optional):
//   { "analytics":     {"dependencyStatus": "Available", "latency": 0.1, "thread": "main",
//                       "collectionEnabled": true},
//     "remoteConfig":  {"url": "", "timeoutSeconds": 10, "throttleSeconds": 60, "thread": "main"},
//     "consent":       {"formRequired": false, "accept": true, "privacyOptionsRequired": false,
//                       "privacyAccept": true, "infoUpdateError": "", "formError": "",
//                       "privacyFormError": "", "latency": 0.2, "formLatency": 0.5, "thread": "main"},
//     "mainAds":       {"bannerUnitId": "", "interstitialUnitId": "", "rewardedUnitId": "",
//                       "testBannerUnitId": "local-test-banner", "testInterstitialUnitId": "local-test-interstitial",
//                       "testRewardedUnitId": "local-test-rewarded",
//                       "adapters": ["LocalTestAds"], "adaptersReady": true, "initLatency": 0.5,
//                       "loadLatency": 1, "fillRate": 1, "seed": 1, "showSeconds": 5, "showError": "",
//                       "rewardType": "reward", "rewardAmount": 1, "paidValueMicros": 0,
//                       "currencyCode": "USD", "density": 1, "screenWidth": 400, "thread": "main"},
//     "secondAds":     {"appKey": "a4f08b2e6", "initLatency": 0.5, "loadLatency": 1, "fillRate": 1, "seed": 2,
//                       "showSeconds": 5, "showError": "", "revenue": 0, "thread": "main"},
//     "notifications": {"permission": "Allowed", "permissionLatency": 0.5, "openedFromId": 7,
//                       "desktop": true},
//     "review":        {"requestError": "NoError", "launchError": "NoError", "latency": 0.3, "thread": "main"},
//     "appUpdate":     {"infoError": "NoError", "availability": "UpdateNotAvailable",
//                       "availableVersionCode": 0, "updateResult": "ErrorUpdateFailed", "latency": 0.3},
//     "gallery":       {"permission": "Granted", "saveFails": false, "latency": 0.1, "thread": "main"},
//     "urlOpener":     {"storeScheme": "market"},
//     "installedApps": {"schemes": ["otherapp"]},
//     "device":        {"deviceModel", "processorType", "operatingSystem", "region", "language",
//                       "systemMemorySize", "installerName", "installMode", "isDebugBuild",
//                       "graphicsDevicePresent"} }
#include <string>

#include "engine/sdk/analytics.h"
#include "engine/sdk/consent.h"
#include "engine/sdk/device.h"
#include "engine/sdk/gallery.h"
#include "engine/sdk/main_ads.h"
#include "engine/sdk/notifications.h"
#include "engine/sdk/remote_config.h"
#include "engine/sdk/second_ads.h"
#include "engine/sdk/store.h"
#include "engine/sdk/url_opener.h"

namespace engine::sdk {

struct SdkSettings {
  AnalyticsSettings analytics;
  RemoteConfigSettings remoteConfig;
  ConsentSettings consent;
  MainAdsSettings mainAds;
  SecondAdsSettings secondAds;
  NotificationsSettings notifications;
  ReviewSettings review;
  AppUpdateSettings appUpdate;
  GallerySettings gallery;
  UrlOpenerSettings urlOpener;
  InstalledAppsSettings installedApps;
  DeviceSettings device;
};

// <persistentDataPath>/sdk_settings.json
std::string SettingsFilePath();
// Reads the file (defaults when it is missing or malformed).
SdkSettings LoadSettings(const std::string& path);
// Parses settings text; `source` names it in log lines.
SdkSettings ParseSettings(std::string_view json, std::string_view source);

}  // namespace engine::sdk
