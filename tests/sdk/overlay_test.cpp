#include "engine/input/test_pointer.h"
#include "engine/render/screen.h"
#include "engine/sdk/overlay.h"
#include "engine/ui/ui.h"
#include "sdk_fixture.h"

using namespace engine;

namespace sdktest {

// With a person in front of the window the stand-ins ask and show on screen.
class OverlayTest : public SdkTest {
 protected:
  void SetUp() override {
    Screen::SetResolution(1280, 720);
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    sdk::SetOverlaysEnabled(true);
  }
  // Taps the centre of the named button of the overlay.
  void TapButton(const char* name) {
    GameObject* g = GameObject::Find(name);
    // This leaves TapButton only, not the calling test, which goes on without a tap.
    ASSERT_NE(g, nullptr) << name;
    auto corners = g->GetComponent<RectTransform>()->GetWorldCorners();
    // Corners 0 and 2 lie diagonally opposite, so their average is the centre.
    pointer.Tap({(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2});
  }
  test::Pointer pointer{h};
};

TEST_F(OverlayTest, TheConsentFormIsAChoiceOnScreen) {
  auto& consent = sdk::Local<sdk::LocalConsent>();
  consent.config().formRequired = true;
  consent.config().accept = true;  // the settings do not decide when a person does
  bool infoDone = false, dismissed = false;
  consent.RequestConsentInfoUpdate({}, [&](const std::optional<sdk::FormError>&) { infoDone = true; });
  h.Advance(1);
  ASSERT_TRUE(infoDone);
  consent.LoadAndShowConsentFormIfRequired([&](const std::optional<sdk::FormError>& e) { dismissed = !e; });
  h.Advance(2);
  EXPECT_FALSE(dismissed) << "waits for the person";
  ASSERT_NE(GameObject::Find("SDK Dialog"), nullptr);
  TapButton("SDK Dialog/Panel/No");
  h.Step(3);
  EXPECT_TRUE(dismissed);
  EXPECT_FALSE(consent.CanRequestAds());
  EXPECT_EQ(GameObject::Find("SDK Dialog"), nullptr);
}

TEST_F(OverlayTest, ATestAdStaysUntilItsCloseButton) {
  auto& ads = sdk::Local<sdk::LocalMainAds>();
  ads.config().interstitialUnitId = "unit-i";
  std::shared_ptr<sdk::IInterstitialAd> ad;
  ads.LoadInterstitialAd("unit-i", {}, [&](std::shared_ptr<sdk::IInterstitialAd> a, const auto&) { ad = a; });
  h.Advance(1.5);
  ASSERT_TRUE(ad);
  int closed = 0;
  ad->OnAdFullScreenContentClosed.Add([&] { ++closed; });
  ad->Show();
  // One second longer than an unattended ad would stay open.
  h.Advance(ads.config().showSeconds + 1);
  EXPECT_EQ(closed, 0);
  TapButton("SDK Test Ad/Close");
  h.Step(3);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(GameObject::Find("SDK Test Ad"), nullptr);
}

}  // namespace sdktest
