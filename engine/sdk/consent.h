#pragma once
// The consent SDK of the main ad network. Until the UI module can show a dialog, the local
// stand-in answers the form from its settings (required or not, accept or refuse, delays,
// failures).
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/sdk/common.h"

namespace engine::sdk {

// Why a consent step failed.
struct FormError {
  int code = 0;
  std::string message;
};

enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };
enum class PrivacyOptionsRequirementStatus { Unknown, NotRequired, Required };
std::string_view ToString(ConsentStatus s);
std::string_view ToString(PrivacyOptionsRequirementStatus s);

// What the consent information update is asked with.
struct ConsentRequestParameters {
  bool tagForUnderAgeOfConsent = false;
};

// Called with no error on success.
using FormCallback = std::function<void(const std::optional<FormError>&)>;

// The consent SDK: information update, consent form and privacy options.
class IConsent {
 public:
  virtual ~IConsent() = default;
  virtual void RequestConsentInfoUpdate(const ConsentRequestParameters& params, FormCallback done) = 0;
  // Loads and shows the consent form when one is required; `dismissed` runs when it closed
  // (at once, without a form, when none is required).
  virtual void LoadAndShowConsentFormIfRequired(FormCallback dismissed) = 0;
  virtual void ShowPrivacyOptionsForm(FormCallback dismissed) = 0;
  virtual bool CanRequestAds() const = 0;
  virtual ConsentStatus GetConsentStatus() const = 0;
  virtual bool IsConsentFormAvailable() const = 0;
  virtual PrivacyOptionsRequirementStatus GetPrivacyOptionsRequirementStatus() const = 0;
  // Forgets the consent state (as on a fresh install).
  virtual void Reset() = 0;
};

// The answers and failures of the local consent stand-in.
struct ConsentSettings {
  bool formRequired = false;           // the user's region needs a consent form
  bool accept = true;                  // the user's answer in the form
  bool privacyOptionsRequired = false;
  bool privacyAccept = true;           // the answer in the privacy-options form
  std::string infoUpdateError;         // non-empty: the information update fails with it
  std::string formError;               // non-empty: the form fails with it
  std::string privacyFormError;
  double latency = 0.2;                // information update
  double formLatency = 0.5;            // from showing a form to its dismissal
  CallbackThread thread = CallbackThread::Main;
};

// Answers the consent steps from its settings, or shows the dialog to a person.
class LocalConsent : public IConsent, public LocalBase {
 public:
  using Interface = IConsent;
  using Settings = ConsentSettings;
  explicit LocalConsent(ConsentSettings s = {}) : s_(std::move(s)) {}

  void RequestConsentInfoUpdate(const ConsentRequestParameters& params, FormCallback done) override;
  void LoadAndShowConsentFormIfRequired(FormCallback dismissed) override;
  void ShowPrivacyOptionsForm(FormCallback dismissed) override;
  bool CanRequestAds() const override { return canRequestAds_; }
  ConsentStatus GetConsentStatus() const override { return status_; }
  bool IsConsentFormAvailable() const override { return updated_ && s_.formRequired; }
  PrivacyOptionsRequirementStatus GetPrivacyOptionsRequirementStatus() const override { return privacy_; }
  void Reset() override;

  ConsentSettings& config() { return s_; }
  // The parameters of the last information update.
  const ConsentRequestParameters& lastRequest() const { return lastRequest_; }
  int formsShown() const { return formsShown_; }

 private:
  // The form as an on-screen choice (a window with a person in front of it).
  void AskOnScreen(const std::string& title, const std::string& body, FormCallback dismissed);
  ConsentSettings s_;
  ConsentRequestParameters lastRequest_;
  bool updated_ = false;
  bool formOpen_ = false;
  bool canRequestAds_ = false;
  ConsentStatus status_ = ConsentStatus::Unknown;
  PrivacyOptionsRequirementStatus privacy_ = PrivacyOptionsRequirementStatus::Unknown;
  int formsShown_ = 0;
};

}  // namespace engine::sdk
