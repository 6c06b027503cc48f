/*
 * Small ad-related components: a switch for a fallback panel, a button that opens a link, the
 * privacy options button and the ad inspector button. The buttons are wired in Start. The privacy
 * button reaches furthest, since the user's new answer is passed to the consent module and may
 * start the main ad network.
 */
#include "ads/SmallAdComponents.h"

#include "services/core/Log.h"
#include "services/core/MainThreadCallback.h"
#include "ads/AdMobInitializer.h"
#include "ads/ConsentFormInitializer.h"
#include "ads/AdmobInspector.h"
#include "ads/UMPPrivacyButton.h"
#include "services/analytics/AnalyticsHandler.h"
#include "engine/sdk/sdk.h"

namespace game {

void CustomAdHandler::ShowCustomAds() {
  engine::log::Info("Showing custom fallback ad.");
  if (customAdPanel) customAdPanel->SetActive(true);
}

void CustomAdHandler::HideCustomAds() {
  engine::log::Info("Hiding custom fallback ad.");
  if (customAdPanel) customAdPanel->SetActive(false);
}

void LoadCustomAdsLink::Start() {
  if (button) button->onClick.AddListener(engine::Delegate<void()>::Bind(this, &LoadCustomAdsLink::OpenLink));
}

// The address is read at the click, so a change to appUrl after Start takes effect.
void LoadCustomAdsLink::OpenLink() { engine::sdk::UrlOpener().OpenURL(appUrl); }

}  // namespace game

namespace game::ZizuVazUdivaz::Modules::Ads::Scripts {

namespace sdk = engine::sdk;

namespace {
bool PrivacyOptionsRequired() {
  return sdk::Consent().GetPrivacyOptionsRequirementStatus() == sdk::PrivacyOptionsRequirementStatus::Required;
}
}  // namespace

void UMPPrivacyButton::Awake() { privacyButton = gameObject()->GetComponent<engine::Button>(); }

void UMPPrivacyButton::Start() {
  if (!privacyButton) return;
  privacyButton->onClick.AddListener(engine::Delegate<void()>::Bind(this, &UMPPrivacyButton::ShowPrivacyOptionsForm));
  // Both conditions are checked once, here. After the form closes, only whether the button can be
  // pressed is updated, not whether it is visible.
  privacyButton->gameObject()->SetActive(PrivacyOptionsRequired() && engine::PlayerPrefs::HasKey(IS_CONSENT_SHOWN_KEY));
}

void UMPPrivacyButton::ShowPrivacyOptionsForm() {
  Log::ToConsole("Showing privacy options form using button.", true);
  AnalyticsHandler::LogEvent("settings_ump");
  // The form may outlive this button, so the callback holds a Ref and checks it instead of using a
  // bare this. The consent and network steps do not need the component and run even if it is gone.
  engine::Ref<UMPPrivacyButton> self(this);
  sdk::Consent().ShowPrivacyOptionsForm(
      OnMainThread<const std::optional<sdk::FormError>&>([self](const std::optional<sdk::FormError>& error) {
        if (error) Log::ToConsole("Error showing privacy options form with error: " + error->message, true);
        if (UMPPrivacyButton* b = self.get(); b && b->privacyButton)
          b->privacyButton->set_interactable(PrivacyOptionsRequired());
        namespace M = ::game::ZizuVazUdivaz::Initializer::Modules;
        // The consent step kept the answer it had when its form closed; the user may have
        // changed it here, and the main network reads it from the module.
        if (auto* consent = M::ConsentFormInitializer::Instance(); consent && consent->IsInitialized())
          consent->CanRequestAds = sdk::Consent().CanRequestAds();
        // This must follow the update above, so that a network held back for lack of consent
        // starts with the new answer. A module that is already up is left alone.
        if (auto* admob = M::AdMobInitializer::Instance(); admob && !admob->IsInitialized()) admob->Initialize({}, {});
      }));
}

void AdmobInspector::Start() {
  if (_useAdsInspector) {
    if (!_openAdsInspectorButton) return;
    // The lambda captures nothing, so it does not depend on this component staying alive.
    _openAdsInspectorButton->onClick.AddListener([] {
      sdk::MainAds().OpenAdInspector(OnMainThread<const std::optional<sdk::AdError>&>(
          [](const std::optional<sdk::AdError>& error) {
            if (error) engine::log::Error("Ads Inspector Found an error : " + error->message);
          }));
    });
    return;
  }
  // Hides the button with whatever shares its canvas.
  if (_openAdsInspectorButton) {
    if (auto* canvas = _openAdsInspectorButton->gameObject()->GetComponentInParent<engine::Canvas>())
      canvas->gameObject()->SetActive(false);
  }
}

}  // namespace game::ZizuVazUdivaz::Modules::Ads::Scripts
