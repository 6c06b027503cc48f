/*
 * Connects the settings panel's controls to saved preferences, sound and analytics. A toggle
 * change is saved first, then applied, then read back into both switches, so the preferences are
 * the single source of what the panel shows. Start binds the toggles and the close button, and the
 * remaining buttons reach their public click methods through listeners added by the builder.
 */
#include "shell/plugin_canvas/SettingsHandler.h"

#include "services/feedback/EmailHandler.h"
#include "services/core/PlayerPrefsHandler.h"
#include "services/core/PluginManager.h"
#include "services/analytics/AnalyticsHandler.h"
#include "engine/core/application.h"

namespace game::ZizuVazUdivaz {

namespace {
void PlayClick() {
  if (auto* plugin = PluginManager::Instance()) plugin->PlaySound(CommonSound::ButtonClick);
}
const char* OnOff(bool status) { return status ? "on" : "off"; }
}  // namespace

void SettingsHandler::Start() {
  CurrentVersion = engine::Application::version();
  if (_musicToggle) _musicToggle->onValueChanged.AddListener(this, [this](bool on) { OnMusicToggled(on); });
  if (_sfxToggle) _sfxToggle->onValueChanged.AddListener(this, [this](bool on) { OnSfxToggled(on); });
  if (_closeButton) _closeButton->onClick.AddListener(this, [this] { HideSettings(); });
}

void SettingsHandler::RefreshSettings() {
  // Without notifying: showing the saved state is not a child's toggle.
  if (_sfxToggle) _sfxToggle->SetIsOnWithoutNotify(IsSfxEnabled());
  if (_musicToggle) _musicToggle->SetIsOnWithoutNotify(IsBgmEnabled());
}

void SettingsHandler::HideSettings() { PlayClick(); }

void SettingsHandler::OnMusicToggled(bool status) {
  // Saved before RefreshSettings, which reads the preference back; in the other order the switch
  // would jump to its old position.
  PlayerPrefsHandler::SetPrefValue(PrefsAttribute::MusicStatus, status);
  if (auto* plugin = PluginManager::Instance()) {
    // Music is already playing or paused when the switch changes, so the new state has to be
    // applied at once, not just stored.
    if (status)
      plugin->PlayBgSound();
    else
      plugin->PauseBgMusic();
  }
  RefreshSettings();
  PlayClick();
  AnalyticsHandler::LogEvent("music_turn_on_off", {{"status", OnOff(status)}});
}

void SettingsHandler::OnSfxToggled(bool status) {
  PlayerPrefsHandler::SetPrefValue(PrefsAttribute::SoundsStatus, status);
  // Sets the switches without notifying, so this does not call back into the toggle handlers.
  RefreshSettings();
  PlayClick();
  AnalyticsHandler::LogEvent("SFX_Turn_on_off", {{"status", OnOff(status)}});
}

void SettingsHandler::OnSupportClicked() {
  PlayClick();
  Brightnook::FeedBack::EmailHandler::SendEmail("");
}

void SettingsHandler::OnRateUsClicked() {
  PlayClick();
  AnalyticsHandler::LogEvent("Rate_button_tap", {{"Rate_button_tap", "Rate_button_tap"}});
}

// Both getters read the stored preference on each call and keep no copy that could fall out of
// step.
bool SettingsHandler::IsBgmEnabled() const { return PlayerPrefsHandler::GetStatus(PrefsAttribute::MusicStatus); }
bool SettingsHandler::IsSfxEnabled() const { return PlayerPrefsHandler::GetStatus(PrefsAttribute::SoundsStatus); }

}  // namespace game::ZizuVazUdivaz
