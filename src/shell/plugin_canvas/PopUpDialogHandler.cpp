/*
 * Fills the message dialog and routes its button clicks to the caller's callbacks. The three Show
 * methods build on each other: the two-button form calls the one-button form, which calls the form
 * without buttons, which resets everything first. Each layer then adds only its own part. Start
 * finds the button labels and also resets, so a Show call has to come after it or its content is
 * wiped.
 */
#include "shell/plugin_canvas/PopUpDialogHandler.h"

#include "services/core/PluginManager.h"

namespace game::ZizuVazUdivaz {

namespace {
void SetText(const engine::Ref<engine::Text>& field, const std::string& text) {
  if (field) field->text = text;
}
void SetShown(engine::Component* c, bool shown) {
  if (c) c->gameObject()->SetActive(shown);
}
void PlayClick() {
  if (auto* plugin = PluginManager::Instance()) plugin->PlaySound(CommonSound::ButtonClick);
}
}  // namespace

void PopUpDialogHandler::Start() {
  // The labels are child objects of the buttons, and the builder sets only the buttons, so they
  // are looked up here.
  if (positiveBtn) _positiveBtnLabel = positiveBtn->GetComponentInChildren<engine::Text>(true);
  if (negativeBtn) _negativeBtnLabel = negativeBtn->GetComponentInChildren<engine::Text>(true);
  ResetPopUpDialog();
}

// The stored callbacks stay in place, but with the listeners removed a click can no longer reach
// them. Without that removal, each further Show would add another listener and one tap would run
// the callback several times.
void PopUpDialogHandler::ResetPopUpDialog() {
  SetText(messageField, "");
  SetText(titleField, "");
  SetText(_positiveBtnLabel, "");
  SetText(_negativeBtnLabel, "");
  for (engine::Button* b : {positiveBtn.get(), negativeBtn.get()}) {
    if (!b) continue;
    b->onClick.RemoveAllListeners();
    SetShown(b, false);
  }
  SetShown(titleField.get(), false);
}

void PopUpDialogHandler::ShowPopUpWithNoButton(const std::string& title, const std::string& message, bool hideTitle) {
  ResetPopUpDialog();
  SetShown(titleField.get(), !hideTitle);
  SetText(titleField, title);
  SetText(messageField, message);
}

void PopUpDialogHandler::ShowPopUpWithSingleButton(const std::string& title, const std::string& message,
                                                   const std::string& btnLabel, std::function<void()> onBtnClick,
                                                   bool hideTitle) {
  // Has to come first: the reset inside it hides the buttons and clears the labels set below.
  ShowPopUpWithNoButton(title, message, hideTitle);
  SetShown(positiveBtn.get(), true);
  SetText(_positiveBtnLabel, btnLabel);
  _onPositiveBtnClicked = std::move(onBtnClick);
  if (positiveBtn) positiveBtn->onClick.AddListener(this, [this] { OnPositiveButtonClick(); });
}

void PopUpDialogHandler::ShowPopUpWithDoubleButton(const std::string& title, const std::string& message,
                                                   const std::string& positivebtnLabel,
                                                   std::function<void()> onPositiveBtnClick,
                                                   const std::string& negativebtnLabel,
                                                   std::function<void()> onNegativeBtnClick, bool hideTitle) {
  ShowPopUpWithSingleButton(title, message, positivebtnLabel, std::move(onPositiveBtnClick), hideTitle);
  SetShown(negativeBtn.get(), true);
  SetText(_negativeBtnLabel, negativebtnLabel);
  // Stored apart from the listener, so the click goes through OnNegativeBtnClick, which plays the
  // sound before calling it.
  _onNegativeBtnClicked = std::move(onNegativeBtnClick);
  if (negativeBtn) negativeBtn->onClick.AddListener(this, [this] { OnNegativeBtnClick(); });
}

void PopUpDialogHandler::OnPositiveButtonClick() {
  PlayClick();
  // An empty callback is allowed; the tap then only makes the click sound. The dialog is not
  // hidden here.
  if (_onPositiveBtnClicked) _onPositiveBtnClicked();
}

void PopUpDialogHandler::OnNegativeBtnClick() {
  PlayClick();
  if (_onNegativeBtnClicked) _onNegativeBtnClicked();
}

}  // namespace game::ZizuVazUdivaz
