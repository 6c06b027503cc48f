#pragma once
// The packaged build settings of each store platform ("MavoSettings" under the packaged
// resources), read once per run. A missing or unreadable asset logs one line and reads as the
// defaults (nothing configured).
#include <string>
#include <vector>

namespace game::Mavo::Ads {
enum class AdMobBannerAdPosition { Top = 0, Bottom = 1, TopLeft = 2, TopRight = 3, BottomLeft = 4, BottomRight = 5, Center = 6 };
enum class AdMobBannerAdSize { Banner = 0, MediumRectangle = 1, Leaderboard = 2, AdaptiveBanner = 3 };
}  // namespace game::Mavo::Ads

namespace game::Mavo::Settings::Runtime {

// The main ad network's settings of one platform.
struct MavoAdMobSettings {
  bool HasBannerAd = false;
  std::string BannerAdId;
  Ads::AdMobBannerAdPosition BannerAdPosition = Ads::AdMobBannerAdPosition::Top;
  Ads::AdMobBannerAdSize BannerAdSize = Ads::AdMobBannerAdSize::Banner;
  int BannerAdCustomWidth = 0;
  bool HasInterstitialAd = false;
  std::string InterstitialAdId;
  float InterstitialAdInterval = 0.0f;
  bool UseTestId = false;
  std::string AppId;

  void JsonFields(auto& f) {
    f("HasBannerAd", HasBannerAd)("BannerAdId", BannerAdId)("BannerAdPosition", BannerAdPosition)(
        "BannerAdSize", BannerAdSize)("BannerAdCustomWidth", BannerAdCustomWidth)("HasInterstitialAd", HasInterstitialAd)(
        "InterstitialAdId", InterstitialAdId)("InterstitialAdInterval", InterstitialAdInterval)("UseTestId", UseTestId)(
        "AppId", AppId);
  }
};

// What one store build is made with.
struct MavoPlatformSettings {
  std::string AppName;
  std::string PackageName;
  std::string AppVersion;
  std::string BundleCode;
  std::string AppIcon;  // the icon's art key
  MavoAdMobSettings AdMobSettings;
  std::vector<std::string> ScriptingDefineSymbols;
  std::vector<std::string> Directories;

  void JsonFields(auto& f) {
    f("AppName", AppName)("PackageName", PackageName)("AppVersion", AppVersion)("BundleCode", BundleCode)(
        "AppIcon", AppIcon)("AdMobSettings", AdMobSettings)("ScriptingDefineSymbols", ScriptingDefineSymbols)(
        "Directories", Directories);
  }
};

// The asset: one record per store.
struct MavoSettingsAsset {
  MavoPlatformSettings GoogleSettings;
  MavoPlatformSettings AmazonSettings;
  MavoPlatformSettings IOSSettings;

  void JsonFields(auto& f) {
    f("GoogleSettings", GoogleSettings)("AmazonSettings", AmazonSettings)("IOSSettings", IOSSettings);
  }
};

namespace MavoSettings {
// The asset, loaded on first use in each engine run.
const MavoSettingsAsset& Asset();
// The settings of this build's store.
const MavoPlatformSettings& Current();
}  // namespace MavoSettings

}  // namespace game::Mavo::Settings::Runtime
