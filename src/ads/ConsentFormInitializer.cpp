/*
 * Asks the SDK for fresh consent information, lets it show its form, and publishes the outcome in
 * CanRequestAds. A coroutine guards the sequence while two SDK callbacks move it on: the first
 * sets the consent-shown flag, which ends the timed wait, and the second marks the module
 * initialized, which ends the untimed one.
 */
#include "ads/ConsentFormInitializer.h"

#include "services/core/AppConstants.h"
#include "services/core/MainThreadCallback.h"
#include "ads/UMPPrivacyButton.h"
#include "engine/core/strings.h"
#include "engine/sdk/sdk.h"

namespace game::ZizuVazUdivaz::Initializer::Modules {

namespace sdk = engine::sdk;

void ConsentFormInitializer::set_IsConsentShown(bool value) {
  // The saved copy is only written here. IsConsentShown reads the member, which starts at 0, so a
  // value from an earlier run does not end the wait in ConsentRoutine.
  _isConsentShown = value ? 1 : 0;
  engine::PlayerPrefs::SetInt(IS_CONSENT_SHOWN_KEY, _isConsentShown);
}

void ConsentFormInitializer::Initialize(ModuleCallback onSuccess, ModuleCallback onFailure) {
  _startTime = static_cast<float>(engine::Time::time());
  // This branch reports success without asking for consent: CanRequestAds stays false and the
  // module is not marked initialized here.
  if (AppConstants::CountryIsRussia()) {
    if (onSuccess) onSuccess();
    engine::log::Info("Consent form turned off in russia - no admob to be shown.");
    return;
  }
  StartCoroutine(ConsentRoutine(std::move(onSuccess), std::move(onFailure)));
}

namespace {
// The SDK's error, or none, as text.
std::function<void(const std::optional<sdk::FormError>&)> AsText(
    engine::Ref<ConsentFormInitializer> self, void (ConsentFormInitializer::*handler)(const std::optional<std::string>&)) {
  // Adapts a member function to the SDK's callback type, passes it through OnMainThread, and drops
  // the call if the module is gone.
  return OnMainThread<const std::optional<sdk::FormError>&>([self, handler](const std::optional<sdk::FormError>& e) {
    ConsentFormInitializer* m = self.get();
    if (!m) return;
    std::optional<std::string> text;
    // No error stays an empty optional, which the handlers read as success. An error with code 3
    // and no message becomes "Error code 3".
    if (e) text = e->message.empty() ? std::string("Error code ") + std::to_string(e->code) : e->message;
    (m->*handler)(text);
  });
}
}  // namespace

engine::Routine ConsentFormInitializer::ConsentRoutine(ModuleCallback onSuccess, ModuleCallback onFailure) {
  sdk::ConsentRequestParameters params;
  params.tagForUnderAgeOfConsent = false;
  sdk::Consent().RequestConsentInfoUpdate(params, AsText(engine::Ref(this), &ConsentFormInitializer::OnConsentInfoUpdated));
  auto timedOut = [this] { return engine::Time::time() - _startTime > TimeoutInSeconds(); };
  // Only a successful update sets the flag. After an update error, which is merely logged, this
  // wait runs until the timeout, counted from Initialize.
  co_await engine::WaitUntil([this, timedOut] { return IsConsentShown() || timedOut(); });
  if (!IsConsentShown()) {
    OnFailure(std::string("Consent Info failed to initialize. Reason: ") + (timedOut() ? "Timeout" : "Internal Error"),
              onFailure);
    co_return;
  }
  // No time limit here, so a user who reads the form slowly is not cut off.
  co_await engine::WaitUntil([this] { return IsInitialized(); });
  OnSuccess([onSuccess] {
    if (onSuccess) onSuccess();
    engine::log::Info("Consent Info initialized successfully.");
  });
}

void ConsentFormInitializer::OnConsentInfoUpdated(const std::optional<std::string>& error) {
  engine::log::Info("OnConsentInfoUpdated");
  if (error) {
    engine::log::Error(*error);
    return;
  }
  // The call does not wait for the user, so the two log lines below may show the status from
  // before the answer. The SDK also calls the handler when no form is required.
  sdk::Consent().LoadAndShowConsentFormIfRequired(
      AsText(engine::Ref(this), &ConsentFormInitializer::OnConsentFormDismissed));
  auto& consent = sdk::Consent();
  engine::log::Info(engine::Format("OnConsentInfoUpdated 2 : {0}", consent.CanRequestAds()));
  engine::log::Info(engine::Format("Status 2 : {0}", std::string(sdk::ToString(consent.GetConsentStatus()))));
  // Means that the information arrived and the form step was started, not that a form was seen.
  set_IsConsentShown(true);
}

void ConsentFormInitializer::OnConsentFormDismissed(const std::optional<std::string>& error) {
  engine::log::Info("Load and Show ConsentForm");
  auto& consent = sdk::Consent();
  if (error) {
    // Left without an outcome the module would hold the queue for good: take the SDK's answer
    // as it stands (ads stay off unless consent was given before).
    engine::log::Error(*error);
    CanRequestAds = consent.CanRequestAds();
    set_IsInitialized(true);
    return;
  }
  engine::log::Info(engine::Format("OnConsentInfoUpdated 1 : {0}", consent.CanRequestAds()));
  engine::log::Info(engine::Format("Status 1 : {0}", std::string(sdk::ToString(consent.GetConsentStatus()))));
  // Must be stored before the module is marked initialized, since whoever waits for that may read
  // it at once.
  CanRequestAds = consent.CanRequestAds();
  set_IsInitialized(true);
  // The button can be pressed only where the SDK requires a privacy options entry. If the scene
  // has no such button now, nothing is remembered for later.
  if (auto* button = engine::FindObjectOfType<::game::ZizuVazUdivaz::Modules::Ads::Scripts::UMPPrivacyButton>()) {
    if (button->privacyButton)
      button->privacyButton->set_interactable(
          consent.GetPrivacyOptionsRequirementStatus() == sdk::PrivacyOptionsRequirementStatus::Required);
  }
}

}  // namespace game::ZizuVazUdivaz::Initializer::Modules
