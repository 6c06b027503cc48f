// The settings file: missing, malformed, wrong types, names of enumerations.
#include "sdk_fixture.h"

using namespace engine;
using sdktest::SdkTest;

namespace {

// The harness's data folder holds no settings file here. That is a normal state, so unlike a
// malformed file it must not leave a log line.
TEST_F(SdkTest, NoSettingsFileMeansDefaultsAndOffline) {
  const auto& s = sdk::Settings();
  EXPECT_TRUE(s.remoteConfig.url.empty());
  EXPECT_TRUE(s.mainAds.bannerUnitId.empty());
  EXPECT_EQ(s.secondAds.appKey, "a4f08b2e6") << "the issued key, a setting";
  EXPECT_EQ(s.urlOpener.storeScheme, "market");
  EXPECT_FALSE(h.LogContains("sdk_settings"));
}

TEST_F(SdkTest, MalformedSettingsAreLoggedAndGiveDefaults) {
  // The first text does not parse at all; the other two are valid JSON, but a list and a string
  // instead of an object. All three must end in the same message and the same defaults.
  for (const char* text : {"{ not json", "[1, 2]", "\"text\""}) {
    // Without clearing, the line logged for the first text would satisfy the check for the later
    // ones.
    h.ClearLog();
    Settings(text);
    EXPECT_TRUE(h.LogContains("sdk_settings.json is not a JSON object")) << text;
    EXPECT_EQ(sdk::Settings().consent.formRequired, false);
    EXPECT_DOUBLE_EQ(sdk::Settings().mainAds.fillRate, 1.0);
  }
}

TEST_F(SdkTest, SettingsReachTheStandIns) {
  Settings(R"({
    "consent": {"formRequired": true, "accept": false, "formLatency": 2.5, "thread": "worker"},
    "mainAds": {"bannerUnitId": "unit-b", "fillRate": 0.25, "seed": 9, "adapters": ["A", "B"]},
    "secondAds": {"appKey": "a1b2c3d4e"},
    "analytics": {"dependencyStatus": "UnavailableMissing"},
    "notifications": {"permission": "Denied", "openedFromId": 7},
    "appUpdate": {"availability": "UpdateAvailable", "availableVersionCode": 42},
    "gallery": {"permission": "ShouldAsk"},
    "installedApps": {"schemes": ["otherapp"]},
    "device": {"region": "RU", "systemMemorySize": 2048}
  })");
  auto& consent = sdk::Local<sdk::LocalConsent>().config();
  EXPECT_TRUE(consent.formRequired);
  EXPECT_FALSE(consent.accept);
  EXPECT_DOUBLE_EQ(consent.formLatency, 2.5);
  EXPECT_EQ(consent.thread, sdk::CallbackThread::Worker);
  auto& ads = sdk::Local<sdk::LocalMainAds>().config();
  EXPECT_EQ(ads.bannerUnitId, "unit-b");
  EXPECT_DOUBLE_EQ(ads.fillRate, 0.25);
  EXPECT_EQ(ads.seed, 9u);
  EXPECT_EQ(ads.adapters, (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(sdk::Local<sdk::LocalSecondAds>().config().appKey, "a1b2c3d4e");
  EXPECT_EQ(sdk::Local<sdk::LocalAnalytics>().config().dependencyStatus, sdk::DependencyStatus::UnavailableMissing);
  EXPECT_EQ(sdk::Local<sdk::LocalNotifications>().config().permission, sdk::PermissionStatus::Denied);
  EXPECT_EQ(sdk::Local<sdk::LocalNotifications>().config().openedFromId, 7);
  EXPECT_EQ(sdk::Local<sdk::LocalInAppUpdate>().config().availability, sdk::UpdateAvailability::UpdateAvailable);
  EXPECT_EQ(sdk::Local<sdk::LocalGallery>().config().permission, sdk::GalleryPermission::ShouldAsk);
  EXPECT_TRUE(sdk::InstalledApps().CanOpenApp("otherapp://home"));
  EXPECT_EQ(sdk::Device().Info().regionName, "RU");
  EXPECT_EQ(sdk::Device().Info().systemMemorySize, 2048);
}

// Errors are handled field by field: a bad value costs only itself, so "accept" and "loadLatency"
// still apply next to wrong neighbours. Each bad value is logged with its section and field.
TEST_F(SdkTest, AValueOfTheWrongKindKeepsItsDefaultAndTheRestStillApplies) {
  Settings(R"({
    "consent": {"formRequired": "yes", "accept": false},
    "mainAds": {"fillRate": "half", "seed": 1.5, "adapters": [1], "loadLatency": 3},
    "analytics": {"dependencyStatus": "Sometimes"},
    "remoteConfig": "http://example.invalid",
    "secondAds": {"fillRate": 4}
  })");
  EXPECT_TRUE(h.LogContains("\"consent.formRequired\" should be true or false"));
  EXPECT_TRUE(h.LogContains("\"mainAds.fillRate\" should be a number"));
  // 1.5 is a number but not a whole one, so the seed falls back to its default 1 instead of being
  // rounded.
  EXPECT_TRUE(h.LogContains("\"mainAds.seed\" should be a whole number"));
  // The value is a list, but its element 1 is not a text, and that is enough to refuse the whole
  // list.
  EXPECT_TRUE(h.LogContains("\"mainAds.adapters\" should be a list of texts"));
  EXPECT_TRUE(h.LogContains("\"analytics.dependencyStatus\" should be one of the known names"));
  EXPECT_TRUE(h.LogContains("\"remoteConfig\" should be an object"));
  // A fill rate of 4 has the right kind and only the wrong range, so it is not refused like the
  // values above but pulled to the nearest limit, 1.0.
  EXPECT_TRUE(h.LogContains("fill rate outside 0..1 is clamped"));
  const auto& s = sdk::Settings();
  EXPECT_FALSE(s.consent.formRequired);
  EXPECT_FALSE(s.consent.accept);
  EXPECT_DOUBLE_EQ(s.mainAds.fillRate, 1.0);
  EXPECT_EQ(s.mainAds.seed, 1u);
  EXPECT_DOUBLE_EQ(s.mainAds.loadLatency, 3.0);
  EXPECT_EQ(s.analytics.dependencyStatus, sdk::DependencyStatus::Available);
  EXPECT_TRUE(s.remoteConfig.url.empty());
  EXPECT_DOUBLE_EQ(s.secondAds.fillRate, 1.0);
}

}  // namespace
