/*
 * Plays the consent flow from settings or, when overlays are enabled, from a choice on screen. An
 * information update has to arrive before the consent form can show, and it also decides whether
 * the privacy options form is available. Both forms share formOpen_, so one blocks the other, and
 * both end by storing the decision in status_ and canRequestAds_. Results and errors go out
 * through Answer, so no callback runs inside the request.
 */
#include "engine/sdk/consent.h"

#include "engine/core/log.h"
#include "engine/sdk/overlay.h"

namespace engine::sdk {

std::string_view ToString(ConsentStatus s) {
  switch (s) {
    case ConsentStatus::Unknown: return "Unknown";
    case ConsentStatus::NotRequired: return "NotRequired";
    case ConsentStatus::Required: return "Required";
    case ConsentStatus::Obtained: return "Obtained";
  }
  return "";
}

std::string_view ToString(PrivacyOptionsRequirementStatus s) {
  switch (s) {
    case PrivacyOptionsRequirementStatus::Unknown: return "Unknown";
    case PrivacyOptionsRequirementStatus::NotRequired: return "NotRequired";
    case PrivacyOptionsRequirementStatus::Required: return "Required";
  }
  return "";
}

namespace {
// Binds the result to the callback to fit Answer's argument-free signature; an empty callback is
// tolerated.
std::function<void()> Call(FormCallback cb, std::optional<FormError> error) {
  return [cb = std::move(cb), error = std::move(error)] {
    if (cb) cb(error);
  };
}
}  // namespace

void LocalConsent::RequestConsentInfoUpdate(const ConsentRequestParameters& params, FormCallback done) {
  lastRequest_ = params;
  // On this path updated_ and the status stay as they were, so a failed first update still leaves
  // the form refused with code 2.
  if (!s_.infoUpdateError.empty()) {
    Answer(s_.latency, s_.thread, {}, Call(std::move(done), FormError{1, s_.infoUpdateError}));
    return;
  }
  // The answer uses the settings as they were at the request, even if config() changes during the
  // latency.
  auto s = s_;
  Answer(s_.latency, s_.thread, [this, s] {
    updated_ = true;
    privacy_ = s.privacyOptionsRequired ? PrivacyOptionsRequirementStatus::Required
                                        : PrivacyOptionsRequirementStatus::NotRequired;
    // A decision already made this run stands.
    if (status_ == ConsentStatus::Obtained) return;
    status_ = s.formRequired ? ConsentStatus::Required : ConsentStatus::NotRequired;
    // Without a required form ads are allowed at once; with one they wait for an accepting answer.
    canRequestAds_ = !s.formRequired;
  }, Call(std::move(done), std::nullopt));
}

void LocalConsent::LoadAndShowConsentFormIfRequired(FormCallback dismissed) {
  if (!updated_) {
    Answer(0, s_.thread, {}, Call(std::move(dismissed), FormError{2, "Consent information has not been updated."}));
    return;
  }
  // NotRequired and Obtained both count as success without a form, so a decision already made is
  // not asked for again.
  if (status_ != ConsentStatus::Required) {
    Answer(0, s_.thread, {}, Call(std::move(dismissed), std::nullopt));
    return;
  }
  if (formOpen_) {
    Answer(0, s_.thread, {}, Call(std::move(dismissed), FormError{3, "A form is already being shown."}));
    return;
  }
  // Tested before formOpen_ is set, so a configured failure does not leave the form marked as
  // open.
  if (!s_.formError.empty()) {
    Answer(s_.formLatency, s_.thread, {}, Call(std::move(dismissed), FormError{4, s_.formError}));
    return;
  }
  // Set at the call, not in the delayed answer, so a second call during formLatency gets code 3.
  formOpen_ = true;
  ++formsShown_;
  if (OverlaysEnabled()) {
    AskOnScreen("Before we start",
                "This app may show ads. Your grown-up can choose whether the ads may use information about "
                "how the app is used.",
                std::move(dismissed));
    return;
  }
  bool accept = s_.accept;
  log::Debug(std::string("Consent form shown (answered from the settings: ") + (accept ? "accepted" : "refused") + ")");
  Answer(s_.formLatency, s_.thread, [this, accept] {
    formOpen_ = false;
    status_ = ConsentStatus::Obtained;
    canRequestAds_ = accept;
  }, Call(std::move(dismissed), std::nullopt));
}

void LocalConsent::AskOnScreen(const std::string& title, const std::string& body, FormCallback dismissed) {
  std::weak_ptr<int> alive = life();
  auto thread = s_.thread;
  // Shared so that the const choice handler can move the callback out through the pointer.
  auto cb = std::make_shared<FormCallback>(std::move(dismissed));
  ShowChoice(title, body, "Accept", "Refuse", [this, alive, thread, cb](bool accept) {
    if (alive.expired()) return;
    // Zero latency still goes through the main-thread queue, where the state changes before the
    // callback runs.
    Answer(0, thread, [this, accept] {
      formOpen_ = false;
      status_ = ConsentStatus::Obtained;
      canRequestAds_ = accept;
    }, Call(std::move(*cb), std::nullopt));
  });
}

void LocalConsent::ShowPrivacyOptionsForm(FormCallback dismissed) {
  // privacy_ starts as Unknown, so a call before the first information update also ends here with
  // code 5.
  if (privacy_ != PrivacyOptionsRequirementStatus::Required) {
    Answer(0, s_.thread, {}, Call(std::move(dismissed), FormError{5, "Privacy options are not required."}));
    return;
  }
  if (formOpen_) {
    Answer(0, s_.thread, {}, Call(std::move(dismissed), FormError{3, "A form is already being shown."}));
    return;
  }
  if (!s_.privacyFormError.empty()) {
    Answer(s_.formLatency, s_.thread, {}, Call(std::move(dismissed), FormError{4, s_.privacyFormError}));
    return;
  }
  formOpen_ = true;
  ++formsShown_;
  if (OverlaysEnabled()) {
    AskOnScreen("Privacy options", "May the ads use information about how the app is used?", std::move(dismissed));
    return;
  }
  bool accept = s_.privacyAccept;
  log::Debug(std::string("Privacy options form shown (answered from the settings: ") + (accept ? "accepted" : "refused") + ")");
  Answer(s_.formLatency, s_.thread, [this, accept] {
    formOpen_ = false;
    // Replaces an earlier decision: after an accepted consent form, a refusal here turns
    // canRequestAds_ off.
    status_ = ConsentStatus::Obtained;
    canRequestAds_ = accept;
  }, Call(std::move(dismissed), std::nullopt));
}

// Leaves formOpen_, formsShown_, the last request and the settings as they are; a new information
// update is needed before the consent form can show.
void LocalConsent::Reset() {
  updated_ = false;
  canRequestAds_ = false;
  status_ = ConsentStatus::Unknown;
  privacy_ = PrivacyOptionsRequirementStatus::Unknown;
}

}  // namespace engine::sdk
