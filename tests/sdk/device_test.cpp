// Device information, locale parsing, the missing gyroscope and the shortcut stub.
#include <gmock/gmock.h>

#include <cstdlib>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "sdk_fixture.h"

using namespace engine;
using sdktest::SdkTest;

namespace {

// The encoding after the dot and the modifier after the @ are cut off, so "de_DE@euro" gives "de"
// and "DE". "C", "POSIX" and an empty name fall back to English without a region. The region
// matters for the name in Chinese, where TW gives the traditional and CN the simplified form. A
// language without a known name keeps its code and is called "Unknown".
TEST(Locale, LanguageAndRegionFromLocaleNames) {
  struct Case {
    const char* locale;
    const char* language;
    const char* region;
    const char* name;
  } cases[] = {
      {"en_US.UTF-8", "en", "US", "English"},       {"ru_RU.UTF-8", "ru", "RU", "Russian"},
      {"de_DE@euro", "de", "DE", "German"},         {"pt_BR", "pt", "BR", "Portuguese"},
      {"zh_TW.UTF-8", "zh", "TW", "ChineseTraditional"}, {"zh_CN", "zh", "CN", "ChineseSimplified"},
      {"C", "en", "", "English"},                   {"POSIX", "en", "", "English"},
      {"C.UTF-8", "en", "", "English"},             {"", "en", "", "English"},
      {"fr", "fr", "", "French"},                   {"tlh_XX", "tlh", "XX", "Unknown"},
  };
  for (auto& c : cases) {
    auto p = sdk::ParseLocale(c.locale);
    EXPECT_EQ(p.language, c.language) << c.locale;
    EXPECT_EQ(p.region, c.region) << c.locale;
    EXPECT_EQ(sdk::LanguageName(p.language, p.region), c.name) << c.locale;
  }
}

TEST(DeviceInfoSystem, RegionAndLanguageComeFromTheEnvironment) {
  test::Harness h;
  // Copies the value into a string, because the pointer from getenv may become invalid once setenv
  // or unsetenv changes the variable.
  auto keep = [](const char* n) {
    const char* v = std::getenv(n);
    return v ? std::optional<std::string>(v) : std::nullopt;
  };
  auto lcAll = keep("LC_ALL"), lang = keep("LANG");
  // LC_ALL takes precedence, so one set on the machine running the test would hide the LANG value
  // under test.
  unsetenv("LC_ALL");
  setenv("LANG", "ru_RU.UTF-8", 1);
  sdk::Reset();
  auto info = sdk::Device().Info();
  EXPECT_EQ(info.regionName, "RU");
  EXPECT_EQ(info.systemLanguage, "Russian");
  setenv("LC_ALL", "de_AT.UTF-8", 1);
  sdk::Reset();
  EXPECT_EQ(sdk::Device().Info().regionName, "AT") << "LC_ALL wins over LANG";
  // The environment is shared by the whole process. A variable that was not set before is removed
  // again instead of being left empty.
  if (lcAll) setenv("LC_ALL", lcAll->c_str(), 1);
  else unsetenv("LC_ALL");
  if (lang) setenv("LANG", lang->c_str(), 1);
  else unsetenv("LANG");
}

TEST_F(SdkTest, DeviceInfoDescribesThisDesktop) {
  auto info = sdk::Device().Info();
  EXPECT_FALSE(info.deviceModel.empty());
  EXPECT_FALSE(info.processorType.empty());
  EXPECT_FALSE(info.operatingSystem.empty());
  EXPECT_GT(info.systemMemorySize, 64);
  EXPECT_FALSE(info.isAndroid);
  EXPECT_TRUE(info.graphicsDevicePresent);
  EXPECT_EQ(info.productName, Application::productName());
  EXPECT_EQ(info.version, Application::version());
  EXPECT_EQ(info.packageId, Application::identifier());
  EXPECT_EQ(info.isDebugBuild, log::IsDebugBuild());
  // The install mode follows from the build type when no setting names one.
  EXPECT_EQ(info.installMode, info.isDebugBuild ? "DeveloperBuild" : "Unknown");
}

TEST_F(SdkTest, DeviceSettingsOverrideTheSystem) {
  // Only the language code is given: "German" is derived from "de". The region is passed on
  // unchanged, in lower case.
  Settings(R"({"device": {"deviceModel": "Tablet", "language": "de", "region": "ch", "installerName": "store.local",
                          "installMode": "Store", "isDebugBuild": false, "graphicsDevicePresent": false}})");
  auto info = sdk::Device().Info();
  EXPECT_EQ(info.deviceModel, "Tablet");
  EXPECT_EQ(info.systemLanguage, "German");
  EXPECT_EQ(info.languageCode, "de");
  EXPECT_EQ(info.regionName, "ch") << "as given; callers upper-case it";
  EXPECT_EQ(info.installerName, "store.local");
  EXPECT_EQ(info.installMode, "Store");
  EXPECT_FALSE(info.isDebugBuild);
  EXPECT_FALSE(info.graphicsDevicePresent);
}

TEST_F(SdkTest, LocalTimeFollowsTheScriptedClock) {
  std::tm want{};
  // std::tm counts years from 1900 and months from 0, so 124 and 4 mean May 2024.
  want.tm_year = 2024 - 1900;
  want.tm_mon = 4;
  want.tm_mday = 1;
  want.tm_hour = 14;
  want.tm_min = 3;
  want.tm_sec = 7;
  // A negative value lets mktime find out whether daylight saving time applies on that day.
  want.tm_isdst = -1;
  // mktime reads the fields as local time, so the expected text holds in whatever time zone the
  // test runs.
  auto t = sdk::WallClock::from_time_t(std::mktime(&want));
  sdk::SetClock([t] { return t; });
  std::tm got = sdk::Device().LocalTime();
  EXPECT_EQ(got.tm_year, 124);
  EXPECT_EQ(got.tm_hour, 14);
  EXPECT_EQ(got.tm_sec, 7);
  EXPECT_EQ(sdk::FormatLocalTime(t), "2024-05-01 14:03:07");
}

TEST_F(SdkTest, NoGyroscopeAndNoShortcutsOnADesktop) {
  auto& gyro = sdk::Gyroscope();
  EXPECT_FALSE(gyro.supported());
  // Switching on a sensor that isn't supported has no effect and raises no error, and the rate
  // stays zero.
  gyro.set_enabled(true);
  EXPECT_FALSE(gyro.enabled());
  EXPECT_EQ(gyro.rotationRate(), Vector3(0.0f));
  sdk::AppShortcuts().RemoveAllShortcuts();
  // The call does nothing but log its first argument, so the app can make it on a desktop too.
  sdk::AppShortcuts().AddShortcut("CustomerSupport", "Support", "mail", "Write to us");
  EXPECT_TRUE(h.LogContains("App shortcuts are not available on this platform: \"CustomerSupport\""));
}

}  // namespace
