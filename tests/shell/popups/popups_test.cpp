/*
 * Exercises the app's pop-ups as a player would meet them: opened through PopUpsManager, tapped
 * through a simulated pointer and judged by panel state, saved preferences, sent events and opened
 * links. The fixture loads the first scene, and tests then fetch each pop-up from the service
 * registry. Pop-ups slide, so most steps wait before tapping or checking, and they share static
 * state: the sorting order, the count of active pop-ups and the stack of back actions. The
 * store-visit and feedback-mail tests at the end need no scene and run on a bare harness.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "ads/UMPPrivacyButton.h"
#include "services/feedback/EmailHandler.h"
#include "shell/features/ChristmasSnowHandler.h"
#include "shell/popups/DialogPopUps.h"
#include "shell/popups/Outlinker.h"
#include "shell/popups/ParentalGates.h"
#include "shell/popups/PopUpsManager.h"
#include "shell/popups/RateUsPopUp.h"
#include "services/core/AppConstants.h"
#include "shell/navigation/CanvasPanelsManager.h"
#include "services/core/PlayerPrefsHandler.h"
#include "shell/navigation/SystemBackNavigator.h"
#include "services/analytics/AnalyticsHandler.h"
#include "shell/parental_gate/ParentalGateHandler.h"
#include "engine/input/test_pointer.h"
#include "engine/sdk/consent.h"
#include "engine/kits/service_registry.h"
#include "engine/script/finder.h"
#include "engine/sdk/sdk.h"
#include "engine/testing/harness.h"
#include "scenes/scenes.h"

using namespace engine;
using namespace game::CookingScripts::PopUps;
using game::PopUp;

namespace {

// The first scene brings the app-wide objects and, under PopUpsManager, every pop-up.
class PopUps : public ::testing::Test {
 protected:
  void SetUp() override {
    scenes::RegisterAll();
    ASSERT_TRUE(h.LoadScene("SplashScene"));
    h.Step(2);
  }
  template <class T>
  T* Get() {
    return ServiceRegistry::Get<T>();
  }
  // Taps where a finger would touch the object.
  void Tap(Component* c) {
    // TouchPoint must find a place where the object can be touched, so a covered or hidden button
    // fails here and is not pressed behind the player's back.
    Vector2 at;
    ASSERT_TRUE(script::TouchPoint(c->gameObject(), at)) << c->gameObject()->name();
    pointer.Tap(at);
  }
  // Past a slide and the fade of the dimming that follows it.
  void Settle() { h.Advance(1.1); }
  // Sent events (the first scene's analytics module is up by now).
  const std::vector<sdk::LocalAnalytics::Event>& Events() { return sdk::Local<sdk::LocalAnalytics>().events(); }
  std::vector<std::string> EventNames() {
    std::vector<std::string> names;
    for (auto& e : Events()) names.push_back(e.name);
    return names;
  }
  // A missing parameter gives an empty string, which fails the comparison; one that holds no
  // string makes std::get throw.
  static std::string Param(const sdk::LocalAnalytics::Event& e, const std::string& name) {
    for (auto& p : e.params)
      if (p.name == name) return std::get<std::string>(p.value);
    return {};
  }
  // Must come before the pointer, which is built from it.
  test::Harness h;
  test::Pointer pointer{h};
};

TEST_F(PopUps, StackingOrderAndTheBackKeyWithTwoPopUps) {
  auto* settings = Get<SettingsPopUp>();
  auto* quit = Get<ApplicationQuitPopUp>();
  ASSERT_TRUE(settings && quit);
  PopUpsManager::ShowSettingsPopUp();
  Settle();
  // Each showing takes the next order above the base of 10000, so the second pop-up gets 10002 and
  // lies over the first.
  EXPECT_EQ(settings->canvas()->sortingOrder(), 10001);
  PopUpsManager::ShowApplicationQuitPopUp();
  Settle();
  EXPECT_EQ(quit->canvas()->sortingOrder(), 10002);
  EXPECT_EQ(PopUp::activePopupCount(), 2);

  pointer.BackKey();  // the top one goes
  Settle();
  EXPECT_FALSE(quit->panelActive());
  EXPECT_TRUE(settings->panelActive());
  // The quit pop-up pushed its own Show on hiding: the next back key toggles it open again.
  pointer.BackKey();
  Settle();
  EXPECT_TRUE(quit->panelActive());
  pointer.BackKey();
  Settle();
  // The settings pop-up's close button while another action is on top leaves the stack alone.
  size_t before = game::SystemBackNavigator::BackActionStack().size();
  Tap(settings->CloseButton.get());
  Settle();
  EXPECT_FALSE(settings->panelActive());
  EXPECT_EQ(game::SystemBackNavigator::BackActionStack().size(), before) << "the top action was the quit pop-up's";
  EXPECT_EQ(PopUp::currentSortingOrder(), 10000) << "back to the base once the last one is hidden";
  EXPECT_EQ(PopUp::activePopupCount(), 0);
  PopUpsManager::ShowSettingsPopUp();
  // With the order back at its base, the next pop-up gets 10001 again and not 10003.
  EXPECT_EQ(settings->canvas()->sortingOrder(), 10001);
}

TEST_F(PopUps, TheDimmedBackgroundHidesOnlyOnceTheSlideIsOver) {
  auto* settings = Get<SettingsPopUp>();
  PopUpsManager::ShowSettingsPopUp();
  // Three frames in, the slide is still running.
  h.Step(3);
  EXPECT_FALSE(game::CanvasPanelsManager::IsTouchEnabled()) << "touch is blocked while the panel moves";
  // The dimmed background gets its listener only after the slide, so an early tap has nothing to
  // call.
  EXPECT_EQ(settings->TouchBlocker->onClick.listenerCount(), 0u);
  Settle();
  EXPECT_TRUE(game::CanvasPanelsManager::IsTouchEnabled());
  settings->TouchBlocker->onClick.Invoke();
  // A second hide that ran in full would lower the active count twice and leave it at -1, which
  // the check for 0 would catch.
  settings->TouchBlocker->onClick.Invoke();  // a double tap hides once
  Settle();
  EXPECT_FALSE(settings->panelActive());
  EXPECT_EQ(PopUp::activePopupCount(), 0);
}

TEST_F(PopUps, SettingsSwitchesAreSavedAppliedAndReported) {
  auto* settings = Get<SettingsPopUp>();
  game::PlayerPrefsHandler::SetPrefValue(game::PrefsAttribute::MusicStatus, false);
  PopUpsManager::ShowSettingsPopUp();
  Settle();
  EXPECT_FALSE(settings->_musicToggle->isOn()) << "the saved switch shows";
  ASSERT_FALSE(EventNames().empty());
  // Opening alone already leaves a music event at the end of the list, so the name is not enough
  // after the tap below; the status has to be "on" as well.
  EXPECT_EQ(EventNames().back(), "music_turn_on_off");
  Tap(settings->_musicToggle.get());
  EXPECT_TRUE(game::PlayerPrefsHandler::GetStatus(game::PrefsAttribute::MusicStatus));
  EXPECT_EQ(Events().back().name, "music_turn_on_off");
  EXPECT_EQ(Param(Events().back(), "status"), "on");
  Tap(settings->_sfxToggle.get());
  EXPECT_FALSE(game::PlayerPrefsHandler::GetStatus(game::PrefsAttribute::SoundsStatus));
  EXPECT_EQ(Events().back().name, "SFX_Turn_on_off");
  EXPECT_EQ(Param(Events().back(), "status"), "off");
  // Read with a default of 1, so the 0 must come from storage.
  EXPECT_EQ(PlayerPrefs::GetInt("sounds", 1), 0) << "saved at once";
}

// A parent who answered the consent form can change the answer from the settings, and the
// seasonal snow is switched there, falling over every scene until switched off.
TEST_F(PopUps, SettingsOfferThePrivacyOptionsAndTheSnowSwitch) {
  auto& consent = sdk::Local<sdk::LocalConsent>().config();
  consent.privacyOptionsRequired = true;
  consent.formRequired = true;
  bool updated = false;
  sdk::Consent().RequestConsentInfoUpdate({}, [&updated](const auto&) { updated = true; });
  // The answer comes through a callback in a later frame; waiting here also keeps the flag alive
  // while the callback still refers to it.
  ASSERT_TRUE(h.StepUntil([&] { return updated; }));
  // Both the consent answer and this key are in place before the settings open, when the privacy
  // button is expected to be visible.
  PlayerPrefs::SetInt("IS_CONSENT_SHOWN_KEY", 1);

  PopUpsManager::ShowSettingsPopUp();
  Settle();
  // Passing true includes inactive objects, so a hidden button is told apart from one that does
  // not exist.
  auto* privacyButton = FindObjectOfType<game::ZizuVazUdivaz::Modules::Ads::Scripts::UMPPrivacyButton>(true);
  ASSERT_NE(privacyButton, nullptr);
  GameObject* privacy = privacyButton->gameObject();
  ASSERT_NE(privacy->GetComponentInParent<SettingsPopUp>(), nullptr) << "it sits in the settings";
  ASSERT_TRUE(privacy->activeInHierarchy());
  Tap(privacy->GetComponent<Button>());
  h.Step();
  EXPECT_TRUE(h.LogContains("Showing privacy options form using button."));
  h.Advance(1);

  // Inactive objects must be included here as well, since the snow is off until the switch is
  // tapped.
  auto* snowObject = FindObjectOfType<game::DarazerIzod::FeatureAndModules::ChristmasSnowObject>(true);
  ASSERT_NE(snowObject, nullptr);
  GameObject* snow = snowObject->gameObject();
  EXPECT_FALSE(snow->activeSelf()) << "no snow until it is switched on";
  auto* snowButton = GameObject::Find("SnowButton")->GetComponent<Button>();
  // Switches on, then off again; the object and the saved value have to follow both times.
  for (bool on : {true, false}) {
    Tap(snowButton);
    h.Advance(0.5);
    EXPECT_EQ(snow->activeSelf(), on);
    EXPECT_EQ(PlayerPrefs::GetInt("SnowEnabled", 0), on ? 1 : 0);
  }
}

TEST_F(PopUps, TheVersionCodeShowsFromTheTenthTapUntilHidden) {
  auto* settings = Get<SettingsPopUp>();
  PopUpsManager::ShowSettingsPopUp();
  Settle();
  for (int i = 0; i < 9; ++i) settings->ShowVersionCode();
  EXPECT_FALSE(settings->_versionCodeText->gameObject()->activeSelf());
  settings->ShowVersionCode();
  EXPECT_TRUE(settings->_versionCodeText->gameObject()->activeSelf());
  settings->Hide();
  Settle();
  PopUpsManager::ShowSettingsPopUp();
  Settle();
  // Nine taps after reopening still show nothing, so hiding set the count back. Had it run on from
  // ten, the code would be visible by now.
  for (int i = 0; i < 9; ++i) settings->ShowVersionCode();
  EXPECT_FALSE(settings->_versionCodeText->gameObject()->activeSelf());
  EXPECT_TRUE(settings->_versionText->text.find(game::AppConstants::AppVersion) != std::string::npos);
}

TEST_F(PopUps, ASingleButtonDialogRunsItsCallbackOnceAndLeavesNoListener) {
  auto* dialog = Get<DialogBoxPopUp>();
  int calls = 0;
  // The button has listeners of its own, so the count is compared with the one before the dialog
  // and not with zero; a callback left behind would raise it by one.
  size_t base = dialog->CloseButton->onClick.listenerCount();
  dialog->ShowPopUpWithSingleButton("Hello", "OK", [&calls] { ++calls; });
  Settle();
  Tap(dialog->CloseButton.get());
  Settle();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(dialog->CloseButton->onClick.listenerCount(), base);
  EXPECT_FALSE(dialog->panelActive());

  PopUpsManager::ShowScreenshotSavedPopUp("Pie_1.png");
  // A few frames are enough, as the texts and the order are checked and not where the panel is.
  h.Step(3);
  EXPECT_EQ(dialog->_messageText->text, "Pie_1.png saved to Gallery !");
  EXPECT_EQ(dialog->NegativeMessageText_->text, "OK");
  EXPECT_EQ(dialog->canvas()->sortingOrder(), 10002) << "one above the order its show took";
}

// --- the birth-year gate ------------------------------------------------------------------

struct GateCase {
  const char* name;
  std::string typed;
  bool granted;
};

// Tries both ends of the accepted age range and one year beyond each, then a child and a future
// year. Every case types on the real keypad, and each must leave no pop-up active for the next.
TEST_F(PopUps, TheBirthYearGateGrantsOnlyAnAdultsYear) {
  // Years are worked out from the current one, so the cases do not age. If it were 2026, the
  // six-year-old's entry would be "2020".
  int year = game::CurrentYear();
  auto yearOf = [year](int age) { return std::to_string(year - age); };
  std::vector<GateCase> cases = {
      {"the lower bound", yearOf(ParentalGatePopUp::MIN_AGE), true},
      {"the upper bound", yearOf(ParentalGatePopUp::MAX_AGE), true},
      {"one too young", yearOf(ParentalGatePopUp::MIN_AGE - 1), false},
      {"one too old", yearOf(ParentalGatePopUp::MAX_AGE + 1), false},
      {"a child", yearOf(6), false},
      {"a year to come", std::to_string(year + 3), false},
  };
  auto* gate = Get<ParentalGatePopUp>();
  for (const GateCase& c : cases) {
    int granted = 0, closed = 0;
    PopUpsManager::ShowParentalGatePopUp([&granted] { ++granted; }, [&closed] { ++closed; });
    Settle();
    for (char d : c.typed) {
      // Key 1 is at index 0 and key 9 at index 8, while 0 comes last at index 9. Typing 2020
      // therefore taps the indexes 1, 9, 1, 9.
      int digit = d - '0';
      // Keys are numbered 1..9, 0.
      Tap(gate->_inputButtons[static_cast<size_t>(digit == 0 ? 9 : digit - 1)].get());
    }
    // Long enough for either outcome: the gate closing after a grant, or the shake and reset after
    // a refusal.
    h.Advance(4);
    EXPECT_EQ(granted, c.granted ? 1 : 0) << c.name;
    EXPECT_EQ(gate->panelActive(), !c.granted) << c.name << ": a refusal leaves the gate open to try again";
    // After a refusal the gate is still open, so it is closed here. That also checks that its
    // close callback runs once.
    if (!c.granted) {
      EXPECT_EQ(gate->_inputTexts[0]->text, "_") << "reset after the shake";
      Tap(gate->CloseButton.get());
      h.Advance(1.5);
      EXPECT_EQ(closed, 1) << c.name;
    }
    EXPECT_EQ(PopUp::activePopupCount(), 0) << c.name;
  }
}

TEST_F(PopUps, BackOrBackspaceNeverOpenTheGate) {
  auto* gate = Get<ParentalGatePopUp>();
  int granted = 0;
  // No close callback is given, so leaving by the back key must work without one.
  PopUpsManager::ShowParentalGatePopUp([&granted] { ++granted; }, nullptr);
  Settle();
  Tap(gate->_backSpaceButton.get());  // empty keypad: nothing to erase
  EXPECT_EQ(gate->_inputTexts[0]->text, "_");
  Tap(gate->_inputButtons[0].get());
  Tap(gate->_backSpaceButton.get());
  EXPECT_EQ(gate->_inputTexts[0]->text, "_");
  pointer.BackKey();
  h.Advance(3);
  EXPECT_FALSE(gate->panelActive());
  EXPECT_EQ(granted, 0);
  // Validate takes the year as an argument, so it can be checked without a gate on screen; a
  // letter among the digits gives AccessUnknown.
  EXPECT_EQ(ParentalGatePopUp::Validate("12a4", 2026), ParentalGatePopUp::AccessStatus::AccessUnknown);
}

TEST_F(PopUps, TheHoldGateGrantsOnlyAFullBar) {
  auto* gate = Get<EasyParentalGateHandler>();
  int granted = 0;
  PopUpsManager::ShowEasyParentalPopUp([&granted] { ++granted; });
  Settle();
  gate->set_IsHeld(true);
  // Nine tenths of the hold, just short of a full bar.
  h.Advance(gate->_holdDuration * 0.9);
  gate->set_IsHeld(false);  // let go early
  // The same length of time again without holding, in which the bar has to empty and no late grant
  // may arrive.
  h.Advance(gate->_holdDuration);
  EXPECT_EQ(granted, 0);
  EXPECT_LT(gate->holdTime(), 0.05f) << "the bar drains back";
  gate->set_IsHeld(true);
  // A little beyond the full duration, so frame rounding cannot leave the bar just short. The hold
  // is not released before the check.
  h.Advance(gate->_holdDuration + 0.2);
  EXPECT_EQ(granted, 1) << "full grants at once, without a release";
  Settle();
  EXPECT_FALSE(gate->panelActive());
}

// --- rating --------------------------------------------------------------------------------

TEST_F(PopUps, RatingStoresAndReviewsOnlyFromTheFourthStar) {
  auto* rate = Get<RateUsPopUp>();
  struct Case {
    int star;
    bool rated;
  };
  // The indexes count from zero: 2 is the third star and 3 the fourth, the two sides of the limit.
  for (Case c : {Case{2, false}, Case{3, true}}) {
    // Starts each round unrated, since a stored rating keeps the pop-up from showing at all, as
    // the last check here confirms.
    PlayerPrefs::DeleteKey("Rated");
    PopUpsManager::ShowRateUsPopUp();
    // The flag is set by the call itself, before a frame has run.
    EXPECT_TRUE(PopUpsManager::ShowingRateUsPopUp);
    // The panel has arrived by now, but its stars are still being shown.
    h.Advance(1.2);
    // In the second round this is 2 from the first, and the early tap on star 3 must leave it at
    // 2.
    int kept = rate->starValue();  // the last choice stays between showings
    Tap(rate->_starButtons[static_cast<size_t>(c.star)].get());
    EXPECT_EQ(rate->starValue(), kept) << "the stars take taps only once their show is over";
    h.Advance(1);
    Tap(rate->_starButtons[static_cast<size_t>(c.star)].get());
    EXPECT_EQ(rate->starValue(), c.star);
    Tap(rate->_rateUsButton.get());
    // Rating closes the pop-up for either star; only the fourth leaves the stored key.
    h.Advance(1);
    EXPECT_EQ(PlayerPrefs::HasKey("Rated"), c.rated) << "star index " << c.star;
    EXPECT_FALSE(PopUpsManager::ShowingRateUsPopUp);
    EXPECT_FALSE(rate->panelActive());
  }
  // The second round stored a rating, so this request must be ignored.
  PopUpsManager::ShowRateUsPopUp();
  EXPECT_FALSE(PopUpsManager::ShowingRateUsPopUp) << "nothing once rated";
}

TEST_F(PopUps, FeedbackFromTheRatingGoesThroughTheGate) {
  auto* rate = Get<RateUsPopUp>();
  auto* gate = Get<ParentalGatePopUp>();
  PopUpsManager::ShowRateUsPopUp();
  // The same 2.2 seconds after which the stars take taps in the test above.
  h.Advance(2.2);
  Tap(rate->_feedbackButton.get());
  // Checks at 0.3 and then 0.8 seconds, on either side of the half-second delay.
  h.Advance(0.3);
  EXPECT_FALSE(gate->panelActive());
  h.Advance(0.5);
  EXPECT_TRUE(gate->panelActive()) << "the gate opens half a second later";
  EXPECT_TRUE(sdk::Local<sdk::LocalUrlOpener>().opened().empty()) << "no mail before the gate is passed";
}

TEST(Outlinker, AStoreVisitCountsAsRatedOnlyAfterThreeSequences) {
  test::Harness h;
  game::DarazerIzod_::Scripts::Outlinker::OpenRateUsInStore(false);
  EXPECT_FALSE(PlayerPrefs::HasKey("Rated"));
  // With no sequence stored the same call left no rating; with three it counts as rated.
  PlayerPrefs::SetInt("TotalGameSequenceCompleted", 3);
  game::DarazerIzod_::Scripts::Outlinker::OpenRateUsInStore(false);
  EXPECT_EQ(PlayerPrefs::GetInt("Rated"), 1);
}

TEST(FeedbackMail, OpensOnlyWhenASupportAddressIsSet) {
  for (const char* address : {"", "help@example.test"}) {
    SCOPED_TRACE(address);
    // A fresh harness for each address, so neither the settings file nor the opened links carry
    // over. The file has to be written before SendEmail is called.
    test::Harness h;
    if (*address)
      std::ofstream(h.dataDir() / "app_settings.json") << std::string(R"({"supportMail": ")") + address + "\"}";
    game::Brightnook::FeedBack::EmailHandler::SendEmail("hello");
    const auto& opened = sdk::Local<sdk::LocalUrlOpener>().opened();
    if (*address) {
      ASSERT_EQ(opened.size(), 1u);
      // Searching backwards from position 0 can match only at the very start, so this asks whether
      // the link begins with the text.
      EXPECT_EQ(opened[0].rfind("mailto:help@example.test?subject=", 0), 0u) << opened[0];
    } else {
      EXPECT_TRUE(opened.empty()) << opened[0];
    }
  }
}

TEST(FeedbackMail, EscapesSpacesPlusSignsAndLineBreaks) {
  test::Harness h;
  using game::Brightnook::FeedBack::EmailHandler::MyEscapeUrl;
  // A space becomes %20 and a plus sign %2B, because a bare plus may be read back as a space.
  EXPECT_EQ(MyEscapeUrl("a b+c"), "a%20b%2Bc");
  std::string mail = game::Brightnook::FeedBack::EmailHandler::ComposeMailto("line one\nline two");
  // The player's own line break becomes %0A, while the one added after the message is a carriage
  // return and line feed, %0D%0A. With no address set, the recipient stays empty.
  EXPECT_EQ(mail.rfind("mailto:?subject=FeedBack%20-%20Pomble%20Games&body=line%20one%0Aline%20two%0D%0A", 0), 0u)
      << mail;
  EXPECT_NE(mail.find("SUPPORT%20INFORMATION"), std::string::npos);
}

}  // namespace
