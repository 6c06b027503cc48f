/*
 * Checks how the settings are read from Resources/MavoSettings.json under the assets path and what
 * Current() and Asset() then hand out. One test reads the packaged asset, while the others write a
 * file of their own below the harness's data folder. Application::SetAssetsPath has to come before
 * the first Current(), because that first look loads the asset and its result is kept, even when
 * the file was missing or broken. Problems show only as default values and log lines, so the tests
 * check both.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "services/settings/MavoSettings.h"
#include "engine/core/application.h"
#include "engine/testing/harness.h"

using namespace engine;
namespace MS = game::Mavo::Settings::Runtime;
using MS::MavoSettings::Asset;
using MS::MavoSettings::Current;

namespace {

TEST(MavoSettingsAsset, ThePackagedAssetNamesTheAppAndLeavesEveryAdIdEmpty) {
  test::Harness h;
  Application::SetAssetsPath(COOKING_ASSETS_DIR);
  const auto& google = Current();
  EXPECT_EQ(google.AppName, "Cooking Games");
  EXPECT_EQ(google.PackageName, "org.cooking.games");
  EXPECT_EQ(google.AdMobSettings.BannerAdSize, game::Mavo::Ads::AdMobBannerAdSize::AdaptiveBanner);
  EXPECT_FLOAT_EQ(google.AdMobSettings.InterstitialAdInterval, 90.0f);
  // Goes through all the platform blocks, not just the one Current() returns, so an ad id filled
  // in for another platform is noticed too.
  for (const auto* p : {&Asset().GoogleSettings, &Asset().AmazonSettings, &Asset().IOSSettings}) {
    EXPECT_EQ(p->AdMobSettings.AppId, "");
    EXPECT_EQ(p->AdMobSettings.BannerAdId, "");
    EXPECT_EQ(p->AdMobSettings.InterstitialAdId, "");
  }
  // The packaged file must load without a single complaint about the asset.
  EXPECT_EQ(h.LogCount("MavoSettings"), 0);
}

// A packaged folder of our own holding `text` as the asset (none when null).
struct BadCase {
  const char* name;
  const char* text;
  // A part of the expected log line; it must occur exactly once.
  const char* logged;
};

class MavoSettingsBadAsset : public ::testing::TestWithParam<BadCase> {};

TEST_P(MavoSettingsBadAsset, ReadsAsTheDefaultsWithOneLogLineAndIsReadOnce) {
  test::Harness h;
  auto assets = h.dataDir() / "assets";
  // The folder is made even when no file goes into it, because the later write in this test needs
  // it: an ofstream does not create directories.
  std::filesystem::create_directories(assets / "Resources");
  if (GetParam().text) std::ofstream(assets / "Resources" / "MavoSettings.json") << GetParam().text;
  Application::SetAssetsPath(assets.string());

  const auto& google = Current();
  EXPECT_EQ(google.AppName, "");
  EXPECT_FALSE(google.AdMobSettings.HasBannerAd);
  EXPECT_EQ(google.AdMobSettings.BannerAdPosition, game::Mavo::Ads::AdMobBannerAdPosition::Top);
  EXPECT_EQ(h.LogCount(GetParam().logged), 1);
  // Kept for the run: a later look neither reads again nor logs again.
  std::ofstream(assets / "Resources" / "MavoSettings.json") << R"({"GoogleSettings": {"AppName": "Later"}})";
  EXPECT_EQ(Current().AppName, "");
  // Counts the asset's name rather than the case's message, so a second line with any other
  // wording about it would also be caught.
  EXPECT_EQ(h.LogCount("MavoSettings"), 1);
}

// The truncated case breaks off inside the app name "Cook". The name must still read as empty, so
// nothing from a half-parsed file is used.
INSTANTIATE_TEST_SUITE_P(
    Files, MavoSettingsBadAsset,
    ::testing::Values(BadCase{"Missing", nullptr, "\"MavoSettings\" is missing"},
                      BadCase{"NotJson", "<html>gateway timeout</html>", "\"MavoSettings\" is unreadable"},
                      BadCase{"Truncated", R"({"GoogleSettings": {"AppName": "Cook)", "\"MavoSettings\" is unreadable"}),
    [](const auto& info) { return std::string(info.param.name); });

// The text "yes" is not a boolean, so HasBannerAd stays false and is logged once. Its neighbour
// BannerAdCustomWidth in the same object and AppName one level up are still taken from the file.
TEST(MavoSettingsAsset, AFieldOfTheWrongTypeKeepsItsDefaultAndTheRestIsRead) {
  test::Harness h;
  auto assets = h.dataDir() / "assets";
  std::filesystem::create_directories(assets / "Resources");
  std::ofstream(assets / "Resources" / "MavoSettings.json")
      << R"({"GoogleSettings": {"AppName": "Kitchen", "AdMobSettings": {"HasBannerAd": "yes", "BannerAdCustomWidth": 320}}})";
  Application::SetAssetsPath(assets.string());
  EXPECT_EQ(Current().AppName, "Kitchen");
  EXPECT_FALSE(Current().AdMobSettings.HasBannerAd);
  EXPECT_EQ(Current().AdMobSettings.BannerAdCustomWidth, 320);
  EXPECT_EQ(h.LogCount("HasBannerAd"), 1);
}

}  // namespace
