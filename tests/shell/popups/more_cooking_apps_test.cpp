// The home scene's more-cooking-apps button opens the pop-up of the maker's other cooking apps:
// each says whether a tap opens the app or its store page, checked afresh each time it opens.
#include <gtest/gtest.h>

#include <fstream>

#include "shell/popups/MoreCookingAppsPopUp.h"
#include "shell/popups/PopUpsManager.h"
#include "engine/input/test_pointer.h"
#include "engine/kits/service_registry.h"
#include "engine/script/finder.h"
#include "engine/sdk/sdk.h"
#include "engine/testing/harness.h"
#include "scenes/scenes.h"

using namespace engine;
using game::CookingScripts::PopUps::MoreCookingAppsPopUp;

namespace {

class MoreCookingApps : public ::testing::Test {
 protected:
  void Start(const std::string& storeBase) {
    if (!storeBase.empty()) std::ofstream(h.dataDir() / "app_settings.json") << "{\"storeBaseUrl\": \"" << storeBase << "\"}";
    scenes::RegisterAll();
    // The first scene brings the app-wide objects, the pop-ups among them.
    ASSERT_TRUE(h.LoadScene("SplashScene"));
    h.Step(2);
    ASSERT_TRUE(h.LoadScene("HomeScene"));
    h.Advance(1.5);
    popup = ServiceRegistry::Get<MoreCookingAppsPopUp>();
    ASSERT_TRUE(popup);
  }
  void Tap(const std::string& name) {
    GameObject* go = script::Resolve(name);
    ASSERT_TRUE(go) << name;
    Vector2 at;
    ASSERT_TRUE(script::TouchPoint(go, at)) << name;
    pointer.Tap(at);
    h.Step(2);
  }
  std::shared_ptr<Sprite> Status(size_t i) { return popup->_appSetupData.at(i).AvailabilityStatusImage->sprite; }

  test::Harness h;
  test::Pointer pointer{h};
  MoreCookingAppsPopUp* popup = nullptr;
};

}  // namespace

TEST_F(MoreCookingApps, TheHomeButtonOpensItAndEachAppOpensOrGoesToItsStorePage) {
  Start("https://store.test");
  sdk::Local<sdk::LocalInstalledApps>().config().schemes = {"cookingpizza"};
  Tap("MoreCookingAppsButton");
  h.Advance(1.1);
  ASSERT_TRUE(popup->panelActive());
  EXPECT_EQ(Status(0), popup->_openSprite);
  EXPECT_EQ(Status(1), popup->_downloadSprite);

  Tap("BurgerApp");
  Tap("PizzaApp");  // installed: launched, no store page
  EXPECT_EQ(sdk::Local<sdk::LocalUrlOpener>().opened(),
            std::vector<std::string>{"https://store.test/store/apps/details?id=org.cooking.burger"});

  // Installed while the pop-up is closed: the next opening shows it.
  pointer.BackKey();
  h.Advance(1.1);
  EXPECT_FALSE(popup->panelActive());
  sdk::Local<sdk::LocalInstalledApps>().config().schemes = {"cookingpizza", "cookingcupcake"};
  Tap("MoreCookingAppsButton");
  h.Advance(1.1);
  EXPECT_EQ(Status(1), popup->_openSprite);
}

TEST_F(MoreCookingApps, WithoutAStoreAddressATapOnAMissingAppOpensNothing) {
  Start("");
  Tap("MoreCookingAppsButton");
  h.Advance(1.1);
  Tap("BurgerApp");
  EXPECT_TRUE(sdk::Local<sdk::LocalUrlOpener>().opened().empty());
  EXPECT_TRUE(h.LogContains("No store page is set for cookingburger://open"));
}
