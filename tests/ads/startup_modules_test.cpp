/*
 * Plays the ad start-up through TheInitializer and checks which ad network comes up for each
 * consent answer, region and module order. AdStartUp builds the objects and links them; the test
 * then lets time pass and reads the state of the modules, the viewers handed to AdsHandler and the
 * log. Consent decides whether AdMob may start, while the region "RU" bypasses both and brings up
 * IronSource instead. A module that fails is tried again later. The SDK doubles are configured
 * before AdStartUp is built, and the harness has to exist before either.
 */
#include <gtest/gtest.h>

#include "ads/AdMobInitializer.h"
#include "ads/ConsentFormInitializer.h"
#include "ads/IronSourceInitializer.h"
#include "services/initializer/TheInitializer.h"
#include "ads/AdsHandler.h"
#include "engine/sdk/sdk.h"
#include "engine/testing/harness.h"

using namespace engine;
using namespace game::ZizuVazUdivaz::Modules::Ads::Scripts;
namespace M = game::ZizuVazUdivaz::Initializer::Modules;

namespace {

// The three ad modules and the facade as the first scene lays them out.
struct AdStartUp {
  // Wires everything by hand and sets the module list last, when all the modules and viewers it
  // leads to are in place. The order of that list is the order in which the modules are first
  // tried.
  explicit AdStartUp(bool mainNetworkFirst = false) {
    auto& ma = sdk::Local<sdk::LocalMainAds>().config();
    // Starting the SDK and loading an ad take 0.2 s each, which fits easily into the seconds the
    // tests let pass while still making both steps asynchronous.
    ma.initLatency = 0.2;
    ma.loadLatency = 0.2;
    auto* adsObject = GameObject::Create("AdsHandler");
    handler = adsObject->AddComponent<AdsHandler>();
    banner = GameObject::Create("Banner", adsObject->transform())->AddComponent<AdMobBannerAdViewer>();
    interstitial = GameObject::Create("Interstitial", adsObject->transform())->AddComponent<AdMobInterstitialAdViewer>();
    secondBanner = GameObject::Create("SecondBanner", adsObject->transform())->AddComponent<IronSourceBannerAdViewer>();
    secondInterstitial =
        GameObject::Create("SecondInterstitial", adsObject->transform())->AddComponent<IronSourceInterstitialAdViewer>();
    auto* root = GameObject::Create("TheInitializer");
    consent = GameObject::Create("Consent", root->transform())->AddComponent<M::ConsentFormInitializer>();
    admob = GameObject::Create("AdMob", root->transform())->AddComponent<M::AdMobInitializer>();
    admob->_adMobBannerAdViewer = banner;
    admob->_adMobInterstitialAdViewer = interstitial;
    second = GameObject::Create("IronSource", root->transform())->AddComponent<M::IronSourceInitializer>();
    second->_ironSourceBannerAdViewer = secondBanner;
    second->_ironSourceInterstitialAdViewer = secondInterstitial;
    std::vector<Ref<M::ModuleInitializer>> order{consent, admob, second};
    if (mainNetworkFirst) order = {admob, consent, second};
    root->AddComponent<M::TheInitializer>()->_moduleInitializers = order;
  }
  AdsHandler* handler;
  AdMobBannerAdViewer* banner;
  AdMobInterstitialAdViewer* interstitial;
  IronSourceBannerAdViewer* secondBanner;
  IronSourceInterstitialAdViewer* secondInterstitial;
  M::ConsentFormInitializer* consent;
  M::AdMobInitializer* admob;
  M::IronSourceInitializer* second;
};

// A finished consent step and permission to request ads are different things: a refused form gives
// consentDone true and canRequestAds false, and then neither network starts. In the last row the
// form is required and would be accepted, yet the region wins and the consent module is never
// initialized.
TEST(AdModules, EachConsentAnswerAndTheCountrySwitch) {
  struct Case {
    const char* name;
    bool formRequired, accept;
    const char* region;
    bool consentDone, canRequestAds, mainUp, secondUp;
  };
  std::vector<Case> cases = {
      {"no form needed", false, true, "US", true, true, true, false},
      {"form accepted", true, true, "US", true, true, true, false},
      {"form refused", true, false, "US", true, false, false, false},
      {"country switch", true, true, "RU", false, false, false, true},
  };
  for (const Case& c : cases) {
    test::Harness h;
    sdk::Local<sdk::LocalConsent>().config().formRequired = c.formRequired;
    sdk::Local<sdk::LocalConsent>().config().accept = c.accept;
    sdk::Local<sdk::LocalDeviceInfo>().config().region = c.region;
    AdStartUp s;
    h.Advance(5);
    SCOPED_TRACE(c.name);
    EXPECT_EQ(s.consent->IsInitialized(), c.consentDone);
    EXPECT_EQ(s.consent->CanRequestAds, c.canRequestAds);
    EXPECT_EQ(s.admob->IsInitialized(), c.mainUp);
    EXPECT_EQ(s.second->IsInitialized(), c.secondUp);
    EXPECT_EQ(s.handler->IsInitialized(), c.mainUp || c.secondUp) << "the start gate";
    EXPECT_EQ(sdk::Local<sdk::LocalMainAds>().initialized(), c.mainUp) << "the main SDK is left alone unless allowed";
    EXPECT_EQ(sdk::Local<sdk::LocalSecondAds>().initialized(), c.secondUp);
    if (c.mainUp) {
      // The viewers are compared by identity, since handing over the other network's viewer would
      // still leave a non-null pointer.
      EXPECT_EQ(s.handler->BannerAdViewer.get(), s.banner);
      EXPECT_EQ(s.handler->InterstitialAdViewer.get(), s.interstitial);
      EXPECT_TRUE(s.banner->IsLiveBannerReady()) << "the banner loads once the gate is open";
    } else if (c.secondUp) {
      EXPECT_EQ(s.handler->BannerAdViewer.get(), s.secondBanner);
      EXPECT_EQ(s.handler->InterstitialAdViewer.get(), s.secondInterstitial);
      EXPECT_EQ(sdk::Local<sdk::LocalConsent>().formsShown(), 0) << "no consent form under the switch";
      EXPECT_TRUE(h.LogContains("Consent form turned off in russia - no admob to be shown."));
    } else {
      EXPECT_FALSE(s.handler->BannerAdViewer) << "no viewer is handed over without consent";
      EXPECT_FALSE(s.handler->InterstitialAdViewer);
    }
    // The key records that the consent step ran to its end, not what the answer was: it is 1 even
    // after a refusal or when no form was needed, and reads 0 under the country switch.
    EXPECT_EQ(PlayerPrefs::GetInt("IS_CONSENT_SHOWN_KEY"), c.consentDone ? 1 : 0);
  }
}

TEST(AdModules, AFailedConsentUpdateTimesOutAndHoldsTheMainNetworkBack) {
  test::Harness h;
  sdk::Local<sdk::LocalConsent>().config().infoUpdateError = "network down";
  sdk::Local<sdk::LocalDeviceInfo>().config().region = "US";
  AdStartUp s;
  // Long enough for the consent update to time out and for the AdMob module to be tried after it
  // and fail in turn.
  h.Advance(10.5);
  EXPECT_TRUE(h.LogContains("Consent Info failed to initialize. Reason: Timeout"));
  EXPECT_TRUE(h.LogContains("Admob failed to initialize. Reason: Consent form not Initialized."));
  EXPECT_FALSE(s.handler->IsInitialized());
  // The retry after the others succeeds once the update works.
  sdk::Local<sdk::LocalConsent>().config().infoUpdateError.clear();
  // The error was cleared on the live configuration without rebuilding anything, so the success
  // below can only come from the modules being tried again on their own.
  h.Advance(30);
  EXPECT_TRUE(s.consent->IsInitialized());
  EXPECT_TRUE(s.admob->IsInitialized());
  EXPECT_TRUE(s.handler->IsInitialized());
}

TEST(AdModules, TheMainNetworkBeforeConsentWaitsAtTheBackOfTheQueue) {
  test::Harness h;
  sdk::Local<sdk::LocalDeviceInfo>().config().region = "US";
  AdStartUp s(/*mainNetworkFirst=*/true);
  h.Advance(5);
  // Exactly one failure line: the module is tried once too early, goes behind the others and
  // succeeds on its next turn. A retry on every frame while consent is pending would log the line
  // many times.
  EXPECT_EQ(h.LogCount("Admob failed to initialize. Reason: Consent form not Initialized."), 1);
  EXPECT_TRUE(s.admob->IsInitialized());
  EXPECT_TRUE(s.handler->IsInitialized());
}

TEST(AdModules, TheChildDirectedTagCarriesTheTestDevices) {
  test::Harness h;
  sdk::Local<sdk::LocalDeviceInfo>().config().region = "US";
  AdStartUp s;
  // The inspector is attached after the modules are built but before time passes, so the AdMob
  // module finds the device list when it starts.
  auto* inspector = s.handler->gameObject()->AddComponent<AdmobInspector>();
  inspector->TestDeviceIds = {"device-a", "device-b"};
  s.admob->_admobInspector = inspector;
  h.Advance(3);
  // Reads the configuration back from the SDK as a whole, because setting the child-directed tag
  // must not lose the test devices, nor the other way round.
  auto config = sdk::Local<sdk::LocalMainAds>().GetRequestConfiguration();
  EXPECT_EQ(config.tagForChildDirectedTreatment, sdk::TagForChildDirectedTreatment::ChildDirected);
  EXPECT_EQ(config.testDeviceIds, (std::vector<std::string>{"device-a", "device-b"}));
  EXPECT_TRUE(h.LogContains("Test Device Id : device-b"));
}

// The two requests lie on either side of the ninety-second mark: the first comes 60 s after start
// and is refused, the second at 60 + 31 = 91 s and is shown.
TEST(AdModules, UnderTheSwitchTheFirstInterstitialMayComeNinetySecondsAfterStart) {
  test::Harness h;
  sdk::Local<sdk::LocalDeviceInfo>().config().region = "RU";
  AdStartUp s;
  h.Advance(60);
  h.ClearLog();
  s.handler->ShowInterstitialAd();
  EXPECT_TRUE(h.LogContains("Interstitial Ad is NOT shown")) << "within the spacing, asked before readiness";
  h.Advance(31);
  s.handler->ShowInterstitialAd();
  EXPECT_TRUE(sdk::Local<sdk::LocalSecondAds>().interstitialShowing());
  EXPECT_FALSE(s.handler->IsBannerAdShowing()) << "the banner stub never shows";
  EXPECT_EQ(s.handler->BannerSize(), (std::pair<float, float>{0, 0}));
}

}  // namespace
