// The consent stand-in answers from its settings: required or not, accepted or refused,
// failures, and the privacy-options form.
#include "sdk_fixture.h"

using namespace engine;
using sdktest::Seen;
using sdktest::SdkTest;

namespace {

// Collects what one consent callback delivers. It keeps "called" apart from "error", because an
// empty error means success only once the callback has run.
struct FormResult {
  bool called = false;
  std::optional<sdk::FormError> error;
  Seen seen;
  // The callback holds a pointer to this object, so the object must stay in place and outlive any
  // answer still pending.
  sdk::FormCallback Callback() {
    return [this](const std::optional<sdk::FormError>& e) {
      called = true;
      error = e;
      seen.Hit();
    };
  }
};

// Each row is one path through update and form. Without a required form the status is NotRequired
// and ads are allowed straight after the update. With one, ads stay blocked until the form is
// answered. A refused form also ends as Obtained, since the status says that an answer exists and
// CanRequestAds says which one it was.
TEST_F(SdkTest, ConsentFlowsFollowTheSettings) {
  struct Case {
    const char* name;
    bool formRequired, accept;
    sdk::ConsentStatus afterUpdate;
    bool adsAfterUpdate;
    sdk::ConsentStatus afterForm;
    bool adsAfterForm;
    int forms;
  } cases[] = {
      {"no form needed", false, true, sdk::ConsentStatus::NotRequired, true, sdk::ConsentStatus::NotRequired, true, 0},
      {"form accepted", true, true, sdk::ConsentStatus::Required, false, sdk::ConsentStatus::Obtained, true, 1},
      {"form refused", true, false, sdk::ConsentStatus::Required, false, sdk::ConsentStatus::Obtained, false, 1},
  };
  for (auto& c : cases) {
    // Drops the decision of the row before, so that each row starts from Unknown.
    sdk::Reset();
    auto& consent = sdk::Local<sdk::LocalConsent>();
    consent.config().formRequired = c.formRequired;
    consent.config().accept = c.accept;
    EXPECT_EQ(consent.GetConsentStatus(), sdk::ConsentStatus::Unknown) << c.name;
    EXPECT_FALSE(consent.CanRequestAds()) << c.name;

    FormResult update;
    consent.RequestConsentInfoUpdate({.tagForUnderAgeOfConsent = false}, update.Callback());
    // Engine time has to pass before the answer arrives; 0.3 is more than the default latency.
    h.Advance(0.3);
    ASSERT_TRUE(update.called) << c.name;
    EXPECT_FALSE(update.error) << c.name;
    EXPECT_TRUE(update.seen.onMain);
    EXPECT_EQ(consent.GetConsentStatus(), c.afterUpdate) << c.name;
    EXPECT_EQ(consent.CanRequestAds(), c.adsAfterUpdate) << c.name;
    EXPECT_EQ(consent.IsConsentFormAvailable(), c.formRequired) << c.name;

    FormResult form;
    // Called in the row that needs no form as well: the callback still comes, without an error,
    // and the count of forms shown stays 0.
    consent.LoadAndShowConsentFormIfRequired(form.Callback());
    h.Advance(0.6);
    ASSERT_TRUE(form.called) << c.name;
    EXPECT_FALSE(form.error) << c.name;
    EXPECT_EQ(consent.GetConsentStatus(), c.afterForm) << c.name;
    EXPECT_EQ(consent.CanRequestAds(), c.adsAfterForm) << c.name;
    EXPECT_EQ(consent.formsShown(), c.forms) << c.name;
  }
}

TEST_F(SdkTest, TheFormStaysOpenForItsLatency) {
  auto& consent = sdk::Local<sdk::LocalConsent>();
  consent.config().formRequired = true;
  // With a latency of 2.0 the form is still open after 1.5 and closed after 1.5 + 0.6 = 2.1.
  consent.config().formLatency = 2.0;
  consent.RequestConsentInfoUpdate({}, {});
  h.Advance(0.3);
  FormResult form;
  consent.LoadAndShowConsentFormIfRequired(form.Callback());
  FormResult second;
  // Asked for while the first form is open. The refusal comes without waiting for that form to
  // close and must not disturb it.
  consent.LoadAndShowConsentFormIfRequired(second.Callback());
  h.Advance(1.5);
  EXPECT_FALSE(form.called);
  ASSERT_TRUE(second.called) << "a second form while one is open is refused";
  EXPECT_TRUE(second.error);
  h.Advance(0.6);
  EXPECT_TRUE(form.called);
}

TEST_F(SdkTest, ConsentFailuresReachTheCallbacks) {
  auto& consent = sdk::Local<sdk::LocalConsent>();
  FormResult early;
  // No update has run yet, so nothing is known about a form and the request ends in an error
  // within two frames.
  consent.LoadAndShowConsentFormIfRequired(early.Callback());
  h.Step(2);
  ASSERT_TRUE(early.called && early.error) << "no form before the information update";

  consent.config().infoUpdateError = "network down";
  FormResult update;
  consent.RequestConsentInfoUpdate({.tagForUnderAgeOfConsent = true}, update.Callback());
  h.Advance(0.3);
  ASSERT_TRUE(update.called && update.error);
  EXPECT_EQ(update.error->message, "network down");
  // The request is recorded even though the update failed, while the status stays Unknown.
  EXPECT_TRUE(consent.lastRequest().tagForUnderAgeOfConsent);
  EXPECT_EQ(consent.GetConsentStatus(), sdk::ConsentStatus::Unknown);

  // The scripted error stays in the settings until it is cleared, and would make the next update
  // fail as well.
  consent.config().infoUpdateError.clear();
  consent.config().formRequired = true;
  consent.config().formError = "form could not load";
  consent.RequestConsentInfoUpdate({}, {});
  h.Advance(0.3);
  FormResult form;
  consent.LoadAndShowConsentFormIfRequired(form.Callback());
  h.Advance(0.6);
  ASSERT_TRUE(form.called && form.error);
  EXPECT_EQ(form.error->message, "form could not load");
  // A form that fails to load counts as no answer, so ads remain blocked.
  EXPECT_FALSE(consent.CanRequestAds());
}

TEST_F(SdkTest, PrivacyOptionsCanChangeTheAnswer) {
  auto& consent = sdk::Local<sdk::LocalConsent>();
  consent.config().formRequired = true;
  // The first form is refused, so that ads allowed later can only come from the privacy form.
  consent.config().accept = false;
  consent.config().privacyOptionsRequired = true;
  consent.RequestConsentInfoUpdate({}, {});
  h.Advance(0.3);
  EXPECT_EQ(consent.GetPrivacyOptionsRequirementStatus(), sdk::PrivacyOptionsRequirementStatus::Required);
  consent.LoadAndShowConsentFormIfRequired({});
  h.Advance(0.6);
  EXPECT_FALSE(consent.CanRequestAds());

  // The privacy form has its own scripted answer, apart from "accept", which stays false here.
  consent.config().privacyAccept = true;
  FormResult privacy;
  consent.ShowPrivacyOptionsForm(privacy.Callback());
  h.Advance(0.6);
  ASSERT_TRUE(privacy.called);
  EXPECT_FALSE(privacy.error);
  EXPECT_TRUE(consent.CanRequestAds());

  // The new requirement is followed by another update, which must not wipe out the consent given
  // above.
  consent.config().privacyOptionsRequired = false;
  consent.RequestConsentInfoUpdate({}, {});
  h.Advance(0.3);
  EXPECT_TRUE(consent.CanRequestAds()) << "an update keeps the decision made";
  FormResult refused;
  consent.ShowPrivacyOptionsForm(refused.Callback());
  h.Step(2);
  ASSERT_TRUE(refused.called && refused.error) << "no privacy form when none is required";
}

TEST_F(SdkTest, ConsentAnswersFromAWorkerWhenScripted) {
  Settings(R"({"consent": {"thread": "worker", "latency": 0.1}})");
  // Atomic because the worker thread writes it and the main thread reads it.
  std::atomic<bool> onWorker{false};
  sdk::Consent().RequestConsentInfoUpdate({}, [&](const auto&) { onWorker = !MainThread::IsMainThread(); });
  h.Advance(0.2);
  // Advancing time only starts the answer on its worker. Without this wait the check below could
  // run before the callback has.
  sdk::WaitForWorkerCallbacks();
  EXPECT_TRUE(onWorker);
  EXPECT_TRUE(sdk::Consent().CanRequestAds()) << "the stand-in's own state changed on the main thread first";
}

}  // namespace
