#pragma once
// The consent step of the main ad network: updates the consent information, shows the form
// when the user's region needs one, and records whether ads may be requested.
#include "services/initializer/ModuleInitializer.h"

namespace game::ZizuVazUdivaz::Initializer::Modules {

class ConsentFormInitializer : public ModuleInitializerSingleton<ConsentFormInitializer> {
 public:
  bool CanRequestAds = false;
  static constexpr const char* IS_CONSENT_SHOWN_KEY = "IS_CONSENT_SHOWN_KEY";

  bool IsConsentShown() const { return _isConsentShown != 0; }
  // Also stored in the saved preferences.
  void set_IsConsentShown(bool value);

  void Initialize(ModuleCallback onSuccess, ModuleCallback onFailure) override;
  void SkipInitialization(ModuleCallback onSkip) {
    if (onSkip) onSkip();
  }

 private:
  engine::Routine ConsentRoutine(ModuleCallback onSuccess, ModuleCallback onFailure);
  void OnConsentInfoUpdated(const std::optional<std::string>& error);
  void OnConsentFormDismissed(const std::optional<std::string>& error);

  float _startTime = 0;
  int _isConsentShown = 0;
};

}  // namespace game::ZizuVazUdivaz::Initializer::Modules
