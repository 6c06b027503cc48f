#pragma once
// Opens the app's store page and the maker's privacy and terms pages, optionally behind the
// parental gate. The addresses are settings (app_settings.json).
namespace game::DarazerIzod_::Scripts::Outlinker {
void OpenRateUsInStore(bool showParentalGate);
void OpenPrivacyPolicy(bool showParentalGate);
void OpenTermsOfServices(bool showParentalGate);
}  // namespace game::DarazerIzod_::Scripts::Outlinker
