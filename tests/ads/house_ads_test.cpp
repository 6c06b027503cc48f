/*
 * Checks the house banner, its packaged item list, the adaptive banner layout and the
 * privacy-options button, using local doubles of the SDKs. The HouseAds fixture builds a banner by
 * hand; its tests ask for the banner, let the harness run time forward, and then read the widgets,
 * the recorded analytics events, the opened links and the log. A show request only takes effect
 * some steps later, so each check of the banner comes after h.Step or h.Advance. The flags
 * preferLiveBanner and ForceHideAllBanners are static and so belong to no single manager. The
 * privacy tests start from a consent answer and follow a changed answer through to the ad network.
 */
#include <gtest/gtest.h>

#include "ads/AdMobInitializer.h"
#include "ads/ConsentFormInitializer.h"
#include "ads/AdsHandler.h"
#include "ads/CustomAdManager.h"
#include "ads/HouseAdsBuilder.h"
#include "ads/SmallAdComponents.h"
#include "ads/UMPPrivacyButton.h"
#include "services/analytics/AnalyticsHandler.h"
#include "engine/render/texture.h"
#include "engine/sdk/sdk.h"
#include "engine/testing/harness.h"

using namespace engine;
using game::CustomAdItem;
using game::CustomAdManager;
using namespace game::ZizuVazUdivaz::Modules::Ads::Scripts;
namespace M = game::ZizuVazUdivaz::Initializer::Modules;

namespace {

// The sprite's name matters more than its picture: the expected analytics events are built from
// it, as in "JuiceIcon_viewed". The 4x4 texture is there just so that a sprite can be made.
std::shared_ptr<Sprite> Named(const std::string& name) {
  auto tex = std::make_shared<Texture2D>(4, 4);
  auto sprite = Sprite::Create(tex, Rect(0, 0, 4, 4));
  sprite->set_name(name);
  return sprite;
}

// A house banner laid out as the first scene does, in a scene of the shell ("HomeScene", 2).
class HouseAds : public ::testing::Test {
 protected:
  // The numbers given to the scenes are used later: 2 is what excludedSceneEnums refers to, while
  // 40 has no entry in the scene enum. Every reference on the manager is filled in before the
  // first step, and the banner has to be still hidden after it, or the tests that follow would
  // prove nothing about showing it.
  void SetUp() override {
    SceneManager::RegisterScene("HomeScene", 2, [](Scene&) {});
    SceneManager::RegisterScene("Elsewhere", 40, [](Scene&) {});
    ASSERT_TRUE(h.LoadScene("HomeScene"));
    auto* object = GameObject::Create("CustomAdManager");
    house = object->AddComponent<CustomAdManager>();
    auto* root = RectTransform::Create("CustomBanner", object->transform());
    house->customBannerRoot = root->gameObject();
    auto* bg = RectTransform::Create("BannerBG", root->transform());
    house->bannerBG = bg->gameObject()->AddComponent<Image>();
    clickable = bg->gameObject()->AddComponent<Button>();
    house->bannerIcon = RectTransform::Create("Icon", root->transform())->gameObject()->AddComponent<Image>();
    house->bannerText = RectTransform::Create("Text", root->transform())->gameObject()->AddComponent<Text>();
    // The first name carries a "(Clone)" suffix on purpose: the events expected below read
    // "PizzaIcon_viewed" and "PizzaIcon_clicked", so the suffix has to be dropped when the event
    // is built.
    house->bannerAds = {{Named("PizzaIcon(Clone)"), "Bake a pizza!", "market://details?id=pizza"},
                        {Named("JuiceIcon"), "Fresh juice", "market://details?id=juice"},
                        {Named("CakeIcon"), "Cakes", "market://details?id=cake"}};
    h.Step();
    ASSERT_FALSE(house->IsShowingCustomBanner()) << "hidden until asked for";
  }
  // Collects the value of each "custom_banner_data" event in the order sent, so tests can compare
  // whole sequences. An event without parameters, or with a first value that is not a string,
  // throws here instead of being passed over.
  std::vector<std::string> BannerEvents() {
    std::vector<std::string> out;
    for (auto& e : sdk::Local<sdk::LocalAnalytics>().events()) {
      if (e.name != "custom_banner_data") continue;
      EXPECT_EQ(e.params.size(), 1u) << "no user type on house-ad events";
      out.push_back(std::get<std::string>(e.params.at(0).value));
    }
    return out;
  }
  test::Harness h;
  CustomAdManager* house = nullptr;
  Button* clickable = nullptr;
};

// With three items, the third change wraps round to the first: pizza at the start, juice after 30
// s, cake after 60 s, pizza again after 90 s. That makes four viewed events, the repeat included.
TEST_F(HouseAds, ItemsRotateEveryThirtySecondsEachWithAViewedEvent) {
  house->ShowCustomBanner();
  h.Step(2);
  ASSERT_TRUE(house->IsShowingCustomBanner());
  EXPECT_EQ(house->bannerText->text, "Bake a pizza!");
  h.Advance(30);
  EXPECT_EQ(house->bannerText->text, "Fresh juice");
  h.Advance(30);
  h.Advance(30);
  EXPECT_EQ(house->bannerText->text, "Bake a pizza!");
  EXPECT_EQ(BannerEvents(),
            (std::vector<std::string>{"PizzaIcon_viewed", "JuiceIcon_viewed", "CakeIcon_viewed", "PizzaIcon_viewed"}));
}

// The fixture adds no listener to the button, so the click works only if the manager has hooked
// itself up to it. Invoking onClick directly leaves pointer input out of the test. The last event
// is compared because the viewed event of the same item comes before it.
TEST_F(HouseAds, AClickReportsTheItemAndOpensItsLink) {
  house->ShowCustomBanner();
  h.Step(2);
  clickable->onClick.Invoke();
  EXPECT_EQ(BannerEvents().back(), "PizzaIcon_clicked");
  EXPECT_EQ(sdk::Local<sdk::LocalUrlOpener>().opened(), (std::vector<std::string>{"market://details?id=pizza"}));
}

// Each case changes one condition after the banner was requested and before the delayed show runs.
// A manager that checked its conditions at the time of the request would show the banner in all
// four cases.
TEST_F(HouseAds, TheDelayedShowReadsTheFlagsWhenItRuns) {
  struct Case {
    const char* name;
    std::function<void(CustomAdManager&)> between;
    const char* logged;
  };
  std::vector<Case> cases = {
      {"a live banner became ready", [](CustomAdManager&) { CustomAdManager::preferLiveBanner = true; },
       ":warning: Custom banner skipped — live ad preferred"},
      {"banners were hidden", [](CustomAdManager&) { CustomAdManager::ForceHideAllBanners = true; },
       ":no_entry_sign: Custom banner suppressed — ForceHideAllBanners active"},
      {"the app was paused", [](CustomAdManager& m) { m.OnApplicationPause(true); },
       "❌ Skipping banner: app not in focus"},
      {"house ads switched off", [](CustomAdManager& m) { m.HideAllCustomAds(); }, ":broom: All custom ads disabled."},
  };
  for (const Case& c : cases) {
    // One manager and one harness serve all the cases, so what an earlier case switched on has to
    // be undone first: the two static flags and the pause. Otherwise a later case could be held
    // back for the wrong reason. HideAllCustomAds has no counterpart in this reset, and its case
    // comes last.
    CustomAdManager::preferLiveBanner = CustomAdManager::ForceHideAllBanners = false;
    house->OnApplicationPause(false);
    // Clearing the log before the request makes sure the line looked for comes from this case.
    h.ClearLog();
    house->ShowCustomBanner();
    c.between(*house);
    h.Step(2);
    EXPECT_FALSE(house->IsShowingCustomBanner()) << c.name;
    EXPECT_TRUE(h.LogContains(c.logged)) << c.name;
  }
}

TEST_F(HouseAds, ExcludedScenesShowNoBannerAndOtherScenesAreNeverExcluded) {
  // 2 is the number HomeScene, the loaded scene, was registered with.
  house->excludedSceneEnums = {2};
  EXPECT_TRUE(house->IsSceneExcluded());
  EXPECT_TRUE(h.LogContains(":no_entry: Scene excluded: 'HomeScene' (Enum: HomeScene)"));
  auto* ads = GameObject::Create("AdsHandler")->AddComponent<AdsHandler>();
  h.Step();
  // Goes through AdsHandler instead of calling the manager, because exclusion has two effects
  // there: the house banner stays away and ForceHideAllBanners is raised for live banners too.
  ads->ShowBannerAd();
  h.Step(2);
  EXPECT_FALSE(house->IsShowingCustomBanner());
  EXPECT_TRUE(CustomAdManager::ForceHideAllBanners) << "a live banner loading now stays hidden";

  // Both components are used again after the load, so they have to outlive a scene change. The
  // banner showing here also means that the ForceHideAllBanners raised in the excluded scene no
  // longer holds when the delayed show runs.
  ASSERT_TRUE(h.LoadScene("Elsewhere"));
  h.ClearLog();
  EXPECT_FALSE(house->IsSceneExcluded());
  EXPECT_TRUE(h.LogContains("not found in Scenes enum — skipping exclusion check."));
  ads->ShowBannerAd();
  h.Step(2);
  EXPECT_TRUE(house->IsShowingCustomBanner());
}

TEST_F(HouseAds, AnEmptyListShowsTheRootAndSendsNothing) {
  house->bannerAds.clear();
  house->ShowCustomBanner();
  h.Step(2);
  EXPECT_TRUE(house->IsShowingCustomBanner());
  // 65 s passes two rotation points, at 30 s and 60 s, so picking the next item has to cope with
  // an empty list.
  h.Advance(65);
  EXPECT_TRUE(BannerEvents().empty());
}

TEST(HouseAdsList, ThePackagedListFillsTheBannerAndBadTextLeavesItEmpty) {
  test::Harness h;
  SceneManager::RegisterScene("SplashScene", 0, [](Scene&) {});
  CustomAdManager* built = game::BuildHouseAds();
  ASSERT_GE(built->bannerAds.size(), 2u);
  for (const CustomAdItem& item : built->bannerAds) {
    ASSERT_TRUE(item.icon);
    EXPECT_FALSE(item.adText.empty());
    EXPECT_TRUE(sdk::Local<sdk::LocalUrlOpener>().Allowed(item.adLink)) << item.adLink;
  }
  // 0 is the number SplashScene was registered with above.
  EXPECT_EQ(built->excludedSceneEnums, (std::vector<int>{0})) << "no banner over the splash";
  EXPECT_FALSE(h.LogContains("checker"));

  // The first text is broken JSON; the other two are valid JSON of the wrong shape, a bare string
  // and an array of numbers. All three are reported with the same line, once each, which gives the
  // count of 3 below.
  for (const char* bad : {"{ not json", "\"-\"", "[1, 2]"}) {
    auto* m = GameObject::Create("Other")->AddComponent<CustomAdManager>();
    game::LoadHouseAds(*m, bad);
    EXPECT_TRUE(m->bannerAds.empty()) << bad;
  }
  EXPECT_EQ(h.LogCount("House ads: the list does not parse"), 3);
}

// The room left over in the right group is split into three equal gaps: before the badge, between
// badge and button, and after the button. For the wide banner that is (640 - 50 - 50) / 3 = 180,
// so the badge sits at 180 and the button at 180 + 50 + 180 = 410. The narrow banner has just 40
// units beside its left group; width and gap then become 0, not negative, and the button follows
// the badge at 50.
TEST(AdaptiveTopBannerLayout, NarrowBannersGiveNoRoomAndNoGaps) {
  test::Harness h;
  struct Case {
    float width, left, expectRight, expectGap;
  };
  for (Case c : std::vector<Case>{{1000, 200, 640, 180}, {300, 260, 0, 0}}) {
    auto* root = RectTransform::Create("Banner");
    root->set_sizeDelta({c.width, 80});
    auto* banner = root->gameObject()->AddComponent<game::AdaptiveTopBanner>();
    auto make = [&](const char* n, Transform* parent, float w) {
      auto* r = RectTransform::Create(n, parent);
      r->set_sizeDelta({w, 60});
      return r;
    };
    banner->leftGroup = make("Left", root->transform(), c.left);
    banner->rightGroup = make("Right", root->transform(), 0);
    banner->gpRect = make("Badge", banner->rightGroup->transform(), 50);
    banner->ctaRect = make("Cta", banner->rightGroup->transform(), 50);
    h.Step();
    EXPECT_FLOAT_EQ(banner->rightGroup->rect().width, c.expectRight) << c.width;
    EXPECT_FLOAT_EQ(banner->gpRect->anchoredPosition().x, c.expectGap) << c.width;
    EXPECT_FLOAT_EQ(banner->ctaRect->anchoredPosition().x, 50 + 2 * c.expectGap) << c.width;
  }
}

// --- the privacy-options button -----------------------------------------------------------

struct PrivacyCase {
  const char* name;
  bool required, consentShownBefore, visible;
};

TEST(PrivacyButton, ShownOnlyWhenOptionsAreRequiredAndConsentWasShown) {
  for (PrivacyCase c : std::vector<PrivacyCase>{{"required and shown", true, true, true},
                                                 {"required, never shown", true, false, false},
                                                 {"not required", false, true, false}}) {
    // A new harness for each case matters: the second case expects no stored consent key, although
    // the first one has just written it.
    test::Harness h;
    sdk::Local<sdk::LocalConsent>().config().privacyOptionsRequired = c.required;
    sdk::Local<sdk::LocalConsent>().config().formRequired = true;
    bool done = false;
    sdk::Consent().RequestConsentInfoUpdate({}, [&done](const auto&) { done = true; });
    // The button's answer depends on the consent info, so the update has to finish before the
    // button is created.
    h.StepUntil([&] { return done; });
    // The stored value is 0 and the button is still expected to show, so it is the presence of the
    // key that counts, not its value.
    if (c.consentShownBefore) PlayerPrefs::SetInt("IS_CONSENT_SHOWN_KEY", 0);
    auto* object = RectTransform::Create("PrivacyButton")->gameObject();
    object->AddComponent<Button>();
    object->AddComponent<UMPPrivacyButton>();
    h.Step();
    EXPECT_EQ(object->activeSelf(), c.visible) << c.name;
  }
}

TEST(PrivacyButton, AllowingAdsInTheFormBringsTheMainNetworkUp) {
  test::Harness h;
  auto& consent = sdk::Local<sdk::LocalConsent>().config();
  consent.formRequired = true;
  // Two separate answers: the form at start-up is refused, and the one opened later from the
  // privacy button is accepted.
  consent.accept = false;
  consent.privacyOptionsRequired = true;
  consent.privacyAccept = true;
  sdk::Local<sdk::LocalDeviceInfo>().config().region = "US";
  auto* ads = GameObject::Create("AdsHandler")->AddComponent<AdsHandler>();
  auto* consentModule = GameObject::Create("Consent")->AddComponent<M::ConsentFormInitializer>();
  auto* admob = GameObject::Create("AdMob")->AddComponent<M::AdMobInitializer>();
  admob->_adMobBannerAdViewer = GameObject::Create("Banner")->AddComponent<AdMobBannerAdViewer>();
  bool consentDone = false;
  consentModule->Initialize([&] { consentDone = true; }, {});
  ASSERT_TRUE(h.StepUntil([&] { return consentDone; }));
  // The consent step has finished, but with a refusal, so the network module must decline to
  // start. This sets up the state that the button press then has to turn round.
  admob->Initialize({}, {});
  h.Step(2);
  ASSERT_FALSE(admob->IsInitialized()) << "ads refused";

  auto* object = RectTransform::Create("PrivacyButton")->gameObject();
  object->AddComponent<Button>();
  auto* button = object->AddComponent<UMPPrivacyButton>();
  h.Step();
  ASSERT_TRUE(object->activeSelf());
  // One press has to set off the whole chain: the analytics event is queued at once, then the form
  // is answered, the consent module takes over the new answer, the network starts and AdsHandler
  // opens its gate. The 3 s below leave time for the steps after the event.
  button->privacyButton->onClick.Invoke();
  ASSERT_EQ(game::AnalyticsHandler::EventQueue().size(), 1u);
  EXPECT_EQ(game::AnalyticsHandler::EventQueue().back().EventName, "settings_ump");
  h.Advance(3);
  EXPECT_TRUE(consentModule->CanRequestAds) << "the new answer reaches the consent step";
  EXPECT_TRUE(admob->IsInitialized());
  EXPECT_TRUE(ads->IsInitialized()) << "the gate opens once the network is up";
  EXPECT_TRUE(button->privacyButton->interactable());
}

}  // namespace
