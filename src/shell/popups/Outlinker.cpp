/*
 * Joins a configured base address with a fixed path and hands it to the URL opener, either at once
 * or as the action of the parental gate.
 */
#include "shell/popups/Outlinker.h"

#include <functional>
#include <string>

#include "shell/popups/PopUpsManager.h"
#include "services/core/AppSettings.h"
#include "engine/core/prefs.h"
#include "engine/sdk/sdk.h"

namespace game::DarazerIzod_::Scripts::Outlinker {

namespace {
void Open(const std::string& base, const std::string& rest) {
  // An unset base address ends in a log line, so no bare path reaches the opener.
  if (base.empty()) {
    engine::log::Info("No address is set for \"" + rest + "\" (app_settings.json); nothing opens");
    return;
  }
  engine::sdk::UrlOpener().OpenURL(base + rest);
}
void Gated(bool showParentalGate, std::function<void()> action) {
  if (showParentalGate)
    CookingScripts::PopUps::PopUpsManager::ShowParentalGatePopUp(std::move(action), nullptr);
  else
    action();
}
}  // namespace

void OpenRateUsInStore(bool showParentalGate) {
  Gated(showParentalGate, [] {
    // Part of the gated action, so nothing is marked before that action runs. A count of 2 does
    // not set the mark, 3 does.
    if (engine::PlayerPrefs::GetInt("TotalGameSequenceCompleted", 0) > 2) engine::PlayerPrefs::SetInt("Rated", 1);
    Open(AppSettings::Current().storeBaseUrl, "/store/apps/details?id=" + engine::sdk::Device().Info().packageId);
  });
}

void OpenPrivacyPolicy(bool showParentalGate) {
  Gated(showParentalGate, [] { Open(AppSettings::Current().websiteBaseUrl, "/privacypolicy.php"); });
}

void OpenTermsOfServices(bool showParentalGate) {
  Gated(showParentalGate, [] { Open(AppSettings::Current().websiteBaseUrl, "/terms_of_service.php"); });
}

}  // namespace game::DarazerIzod_::Scripts::Outlinker
