/*
 * Opens and closes the shell's pop-ups on behalf of code that knows only this class. Each call
 * looks the pop-up up by type in the service registry and quietly does nothing when none is
 * registered. The dialog box's texts pass through two shared strings, which are filled by tasks
 * that wait for the localization and are read once those tasks are done.
 */
#include "shell/popups/PopUpsManager.h"

#include "shell/popups/DialogPopUps.h"
#include "shell/popups/MoreCookingAppsPopUp.h"
#include "shell/popups/ParentalGates.h"
#include "shell/popups/RateUsPopUp.h"
#include "services/localization/LocalizationManager.h"
#include "services/rate_us/NativeRateUsHandler.h"
#include "engine/core/prefs.h"
#include "engine/kits/service_registry.h"

namespace game::CookingScripts::PopUps {

namespace Localization = MavoPlugin::Modules::Localization::LocalizationManager;

// A friend of PopUpsManager, which is how it reaches the private strings. A new static that must
// not outlive a program load belongs in Reset too.
struct PopUpsManagerStatics {
  static void Reset() {
    PopUpsManager::ShowingRateUsPopUp = false;
    PopUpsManager::_dialogBoxString.clear();
    PopUpsManager::_buttonstring.clear();
  }
};

namespace {
const bool g_reset = engine::RegisterProgramLoad([] { PopUpsManagerStatics::Reset(); });

template <class T>
T* Find() {
  (void)g_reset;
  return engine::ServiceRegistry::Get<T>();
}
}  // namespace

void PopUpsManager::ShowSettingsPopUp() {
  if (auto* p = Find<SettingsPopUp>()) p->Show();
}

void PopUpsManager::ShowApplicationQuitPopUp() {
  if (auto* p = Find<ApplicationQuitPopUp>()) p->Show();
}

// The callbacks go in before the gate is shown. If no gate is registered, neither of them is
// called.
void PopUpsManager::ShowParentalGatePopUp(std::function<void()> onAccessGranted, std::function<void()> onAccessDenied) {
  if (auto* p = Find<ParentalGatePopUp>()) {
    p->Setup(std::move(onAccessGranted), std::move(onAccessDenied));
    p->Show();
  }
}

void PopUpsManager::ShowEasyParentalPopUp(std::function<void()> onAccessGranted) {
  if (auto* p = Find<EasyParentalGateHandler>()) p->ShowCheck(std::move(onAccessGranted));
}

void PopUpsManager::ShowRateUsPopUp() {
  // The mere presence of the key counts, not its value; RateUsPopUp writes it after a high rating.
  // ShowNativeRateUsPopUp does not look at it.
  if (engine::PlayerPrefs::HasKey("Rated")) return;
  // Stays true until RateUsPopUp::Hide clears it.
  ShowingRateUsPopUp = true;
  if (auto* p = Find<RateUsPopUp>()) p->Show();
}

void PopUpsManager::ShowNativeRateUsPopUp() { Mavo::RateUs::NativeRateUsHandler::ShowNativeRateUs(); }

void PopUpsManager::ShowMoreCookingAppsPopUp() {
  if (auto* p = Find<MoreCookingAppsPopUp>()) p->Show();
}

void PopUpsManager::HideDialogPopUp() {
  if (auto* p = Find<DialogBoxPopUp>()) p->Hide();
}

void PopUpsManager::ShowNoInternetPopUp() {
  if (auto* p = Find<DialogBoxPopUp>())
    p->ShowLocalizedSingleButton("no-internet-connection", "No internet connection. Please try again.", "ok", "OK");
}

void PopUpsManager::ShowInternalIssuePopUp() {
  if (auto* p = Find<DialogBoxPopUp>())
    p->ShowLocalizedSingleButton("internal-error-occured", "Oops! An internal error has occurred. Please try again.",
                                 "ok", "OK");
}

namespace {
// Only the button's text is localized; the message is shown as given. Dialog and message are taken
// by value because the caller has returned by the time the wait ends, and the dialog is checked
// again afterwards since it may be gone by then.
engine::Task<> ShowFixedMessage(engine::Ref<DialogBoxPopUp> dialog, std::string message) {
  co_await PopUpsManager::SetButtonText("ok", "OK");
  if (DialogBoxPopUp* d = dialog.get()) d->ShowPopUpWithSingleButton(message, PopUpsManager::buttonString(), {});
}
}  // namespace

void PopUpsManager::ShowScreenshotSavedPopUp(const std::string& imageName) {
  if (auto* p = Find<DialogBoxPopUp>()) ShowFixedMessage(engine::Ref<DialogBoxPopUp>(p), imageName + " saved to Gallery !");
}

void PopUpsManager::ShowScreenshotPermissionDeniedPopUp() {
  if (auto* p = Find<DialogBoxPopUp>()) ShowFixedMessage(engine::Ref<DialogBoxPopUp>(p), "Permission Denied ! Error saving media to device.");
}

engine::Task<> PopUpsManager::SetDialogBoxText(std::string key, std::string defaultValue) {
  _dialogBoxString = co_await Localization::GetLocalizedText(std::move(key), std::move(defaultValue));
}

// There is one slot for all callers, so the text should be read right after awaiting this task; a
// later call overwrites it.
engine::Task<> PopUpsManager::SetButtonText(std::string key, std::string defaultValue) {
  _buttonstring = co_await Localization::GetLocalizedText(std::move(key), std::move(defaultValue));
}

}  // namespace game::CookingScripts::PopUps
