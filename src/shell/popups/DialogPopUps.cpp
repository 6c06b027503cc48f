/*
 * Drives the settings panel, the quit confirmation, the reusable message dialog and a plain quit
 * dialog; the first three leave sliding, stacking and closing to PopUp. A switch change goes into
 * PlayerPrefsHandler and from there back onto the switches, so the saved values decide what is
 * shown. A dialog drops the last showing's one-time listeners, is filled and gets new ones, and
 * only then calls PopUp::Show and is raised by one order.
 */
#include "shell/popups/DialogPopUps.h"

#include "services/feedback/EmailHandler.h"
#include "shell/popups/Outlinker.h"
#include "services/localization/LocalizationManager.h"
#include "services/core/AppConstants.h"
#include "services/core/PlayerPrefsHandler.h"
#include "services/core/PluginManager.h"
#include "shell/navigation/SystemBackNavigator.h"
#include "services/analytics/AnalyticsHandler.h"

namespace game::CookingScripts::PopUps {

namespace Localization = MavoPlugin::Modules::Localization::LocalizationManager;

namespace {
void Click() {
  if (PluginManager* plugin = PluginManager::Instance()) plugin->PlaySound(CommonSound::ButtonClick);
}
// The close button of the two grown-up pop-ups sits in the panel's top-right corner.
void PlaceCloseButton(engine::Button* close) {
  if (!close) return;
  auto* rect = close->gameObject()->GetComponent<engine::RectTransform>();
  if (!rect) return;
  rect->set_anchoredPosition({-50, -175});
  // Read after the anchored position is set, so x and y already hold the new place and only z is
  // flattened to 0.
  engine::Vector3 p = rect->transform()->localPosition();
  rect->transform()->set_localPosition({p.x, p.y, 0});
  rect->set_sizeDelta({120, 120});
}
}  // namespace

// --- settings ------------------------------------------------------------------------------

void SettingsPopUp::Start() {
  PlaceCloseButton(CloseButton.get());
  PopUp::Start();
  CurrentVersion = AppConstants::AppVersion;
  SetVersionText();
  if (_musicToggle) _musicToggle->onValueChanged.AddListener(engine::Delegate<void(bool)>::Bind(this, &SettingsPopUp::OnMusicToggled));
  if (_sfxToggle) _sfxToggle->onValueChanged.AddListener(engine::Delegate<void(bool)>::Bind(this, &SettingsPopUp::OnSfxToggled));
  if (_feedBackButton) _feedBackButton->onClick.AddListener(engine::Action::Bind(this, &SettingsPopUp::OnFeedbackClicked));
  if (_rateUsButton) _rateUsButton->onClick.AddListener(engine::Action::Bind(this, &SettingsPopUp::OnRateUsClicked));
}

// The label may arrive after Start has returned, so CurrentVersion must be set before the call,
// and _versionText is tested only after the wait.
engine::Task<> SettingsPopUp::SetVersionText() {
  std::string label = co_await Localization::GetLocalizedText("version", "Version:");
  if (_versionText) _versionText->text = label + " " + CurrentVersion;
}

void SettingsPopUp::Show() {
  PopUp::Show();
  UpdateSfxAndMusicToggles();
}

void SettingsPopUp::UpdateSfxAndMusicToggles() {
  // A different state raises the change handler, as a tap would.
  if (_sfxToggle) _sfxToggle->set_isOn(PlayerPrefsHandler::GetStatus(PrefsAttribute::SoundsStatus));
  if (_musicToggle) _musicToggle->set_isOn(PlayerPrefsHandler::GetStatus(PrefsAttribute::MusicStatus));
}

void SettingsPopUp::OnMusicToggled(bool status) {
  // Saved before UpdateSfxAndMusicToggles reads it back. In the other order the old value would
  // flip the switch back and raise this handler again with the opposite status.
  PlayerPrefsHandler::SetPrefValue(PrefsAttribute::MusicStatus, status);
  if (PluginManager* plugin = PluginManager::Instance()) {
    if (status)
      plugin->PlayBgSound();
    else
      plugin->PauseBgMusic();
  }
  UpdateSfxAndMusicToggles();
  Click();
  AnalyticsHandler::LogEvent("music_turn_on_off", {{"status", status ? "on" : "off"}});
}

void SettingsPopUp::OnSfxToggled(bool status) {
  PlayerPrefsHandler::SetPrefValue(PrefsAttribute::SoundsStatus, status);
  UpdateSfxAndMusicToggles();
  Click();
  AnalyticsHandler::LogEvent("SFX_Turn_on_off", {{"status", status ? "on" : "off"}});
}

void SettingsPopUp::OnFeedbackClicked() {
  Click();
  Brightnook::FeedBack::EmailHandler::SendEmail("");
}

void SettingsPopUp::OnRateUsClicked() {
  Click();
  // False skips the parental gate, so Outlinker acts within this call and the tap is logged
  // afterwards.
  DarazerIzod_::Scripts::Outlinker::OpenRateUsInStore(false);
  AnalyticsHandler::LogEvent("Rate_button_tap", {{"Rate_button_tap", "Rate_button_tap"}});
}

void SettingsPopUp::ShowVersionCode() {
  // The count is raised before the test, so the tenth tap reveals the code: nine taps give 9 and
  // leave it hidden, the next gives 10. Hide sets the count back to 0.
  if (++_numberOfTaps >= 10 && _versionCodeText) _versionCodeText->gameObject()->SetActive(true);
}

void SettingsPopUp::Hide() {
  if (_versionCodeText) _versionCodeText->gameObject()->SetActive(false);
  _numberOfTaps = 0;
  PopUp::Hide();
}

// --- quit ----------------------------------------------------------------------------------

void ApplicationQuitPopUp::Start() {
  PopUp::Start();
  if (_yesButton) _yesButton->onClick.AddListener([] { QuitApplication(); });
}

void ApplicationQuitPopUp::QuitApplication() {
  Click();
  engine::Application::Quit();
}

void ApplicationQuitPopUp::Hide() {
  // The base Hide first takes the pop-up's hide action off the back handling, then ShowAgain goes
  // on it, so one back action replaces the other.
  PopUp::Hide();
  // The next back key opens the confirmation again: back toggles it.
  SystemBackNavigator::RegisterABackAction(engine::Action::Bind(this, &ApplicationQuitPopUp::ShowAgain));
}

// --- dialog --------------------------------------------------------------------------------

void DialogBoxPopUp::ResetPopUpDialog() {
  if (_messageText) _messageText->text.clear();
  // Only the listeners of the last showing are removed, by token. The hide listener that
  // PopUp::Start put on CloseButton must stay, or the button would stop closing the dialog.
  if (CloseButton && _closeOnce) CloseButton->onClick.RemoveListener(_closeOnce);
  if (PositiveButton && _positiveOnce) PositiveButton->onClick.RemoveListener(_positiveOnce);
  _closeOnce = _positiveOnce = {};
}

void DialogBoxPopUp::RaiseAboveBase() {
  // Must follow PopUp::Show, whose show handler sets the canvas order and would overwrite the
  // extra one. For the first pop-up open, the counter goes from 10000 to 10001 and the dialog ends
  // at 10002.
  if (_canvas) _canvas->set_sortingOrder(_canvas->sortingOrder() + 1);
}

void DialogBoxPopUp::ShowPopUpWithNoButton(const std::string& message) {
  ResetPopUpDialog();
  // With both buttons hidden the dialog closes by the back key, or by a tap on the dimmed
  // background while _addHideActionOnBackground is set.
  if (CloseButton) CloseButton->gameObject()->SetActive(false);
  if (PositiveButton) PositiveButton->gameObject()->SetActive(false);
  if (_messageText) _messageText->text = message;
  PopUp::Show();
  RaiseAboveBase();
}

void DialogBoxPopUp::ShowPopUpWithSingleButton(const std::string& message, const std::string& btnText,
                                               std::function<void()> onButtonClick) {
  ResetPopUpDialog();
  // The close button serves as the single button: it carries btnText and keeps its hide listener
  // beside the caller's action. It is activated here because a showing without buttons may have
  // hidden it.
  if (CloseButton) CloseButton->gameObject()->SetActive(true);
  if (NegativeMessageText_) NegativeMessageText_->text = btnText;
  if (PositiveButton) PositiveButton->gameObject()->SetActive(false);
  if (_messageText) _messageText->text = message;
  if (CloseButton) {
    engine::Ref<DialogBoxPopUp> self(this);
    _closeOnce = CloseButton->onClick.AddListener(this, [self, onButtonClick] {
      if (onButtonClick) onButtonClick();
      // The caller's action may destroy the dialog, so it is reached again through the Ref before
      // its token is touched.
      if (DialogBoxPopUp* d = self.get(); d && d->CloseButton && d->_closeOnce) {
        d->CloseButton->onClick.RemoveListener(d->_closeOnce);
        d->_closeOnce = {};
      }
    });
  }
  PopUp::Show();
  RaiseAboveBase();
}

void DialogBoxPopUp::ShowPopUpWithDoubleButton(const std::string& message, const std::string& negativeMessageText,
                                               const std::string& positiveMessageText,
                                               std::function<void()> onButtonClick) {
  ResetPopUpDialog();
  if (_messageText) _messageText->text = message;
  if (CloseButton) CloseButton->gameObject()->SetActive(true);
  if (NegativeMessageText_) NegativeMessageText_->text = negativeMessageText;
  if (PositiveButton) PositiveButton->gameObject()->SetActive(true);
  if (PositiveMessageText_) PositiveMessageText_->text = positiveMessageText;
  engine::Ref<DialogBoxPopUp> self(this);
  // Both listeners serve this one showing: a click on either removes both.
  auto dropBoth = [self] {
    if (DialogBoxPopUp* d = self.get()) {
      if (d->CloseButton && d->_closeOnce) d->CloseButton->onClick.RemoveListener(d->_closeOnce);
      if (d->PositiveButton && d->_positiveOnce) d->PositiveButton->onClick.RemoveListener(d->_positiveOnce);
      d->_closeOnce = d->_positiveOnce = {};
    }
  };
  if (PositiveButton)
    _positiveOnce = PositiveButton->onClick.AddListener(this, [onButtonClick, dropBoth] {
      if (onButtonClick) onButtonClick();
      dropBoth();
    });
  // The close button is the negative choice: it drops both listeners without calling
  // onButtonClick, and the base listener hides the dialog.
  if (CloseButton) _closeOnce = CloseButton->onClick.AddListener(this, [dropBoth] { dropBoth(); });
  PopUp::Show();
  RaiseAboveBase();
}

// The strings are taken by value so that they stay alive across the waits.
engine::Task<> DialogBoxPopUp::ShowLocalizedSingleButton(std::string messageKey, std::string messageDefault,
                                                         std::string buttonKey, std::string buttonDefault) {
  co_await PopUpsManager::SetDialogBoxText(std::move(messageKey), std::move(messageDefault));
  co_await PopUpsManager::SetButtonText(std::move(buttonKey), std::move(buttonDefault));
  // Both lookups leave their result in PopUpsManager, so its strings are read only after the
  // second wait. The empty action makes a click just close the dialog.
  ShowPopUpWithSingleButton(PopUpsManager::dialogBoxString(), PopUpsManager::buttonString(), {});
}

}  // namespace game::CookingScripts::PopUps

namespace game {

void ApplicationQuitHandler::QuitApplication() {
  if (PluginManager* plugin = PluginManager::Instance()) plugin->PlaySound(CommonSound::ButtonClick);
  engine::Application::Quit();
}

void ApplicationQuitHandler::Start() {
  if (_yesButton) _yesButton->onClick.AddListener([] { QuitApplication(); });
  if (_noButton)
    _noButton->onClick.AddListener([] {
      if (PluginManager* plugin = PluginManager::Instance()) plugin->PlaySound(CommonSound::ButtonClick);
    });
}

}  // namespace game
