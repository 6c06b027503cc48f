/*
 * Declares thin subclasses of PopUp that add texts, buttons and their handlers, while the base
 * keeps the canvas, the close button and the slide. The quit dialog at the end stands apart as a
 * plain Behaviour. A DialogBoxPopUp is reused for many messages, and its private tokens carry the
 * one-time listeners from one showing to the next reset.
 */
#pragma once
// The shell's simple pop-ups: settings, the quit confirmation, the message dialog, the new-games
// pop-up, and the plain quit dialog of the plugin canvas.
#include <functional>
#include <string>

#include "shell/popups/PopUp.h"
#include "shell/popups/PopUpsManager.h"

namespace game::CookingScripts::PopUps {

class SettingsPopUp : public PopUp {
 public:
  engine::Ref<engine::Text> _versionText;
  engine::Ref<engine::Toggle> _musicToggle, _sfxToggle;
  engine::Ref<engine::Button> _rateUsButton, _feedBackButton;
  engine::Ref<engine::Text> _versionCodeText;
  // Filled in Start, before the version text is composed from it.
  std::string CurrentVersion;

  void Show() override;
  void Hide() override;
  void OnMusicToggled(bool status);
  void OnSfxToggled(bool status);
  void OnFeedbackClicked();
  void OnRateUsClicked();
  void UpdateSfxAndMusicToggles();
  void ShowVersionCode();
  int numberOfTaps() const { return _numberOfTaps; }

 protected:
  void Start() override;

 private:
  engine::Task<> SetVersionText();
  int _numberOfTaps = 0;
};

class ApplicationQuitPopUp : public PopUp {
 public:
  engine::Ref<engine::Button> _yesButton;
  static void QuitApplication();
  void Hide() override;

 protected:
  void Start() override;

 private:
  // Gives the back handling a method to bind that returns to the ordinary Show.
  void ShowAgain() { Show(); }
};

class DialogBoxPopUp : public PopUp {
 public:
  engine::Ref<engine::Text> _messageText;
  engine::Ref<engine::Button> PositiveButton;
  engine::Ref<engine::Text> PositiveMessageText_;
  // Label of the inherited CloseButton, which acts as the negative or the only button.
  engine::Ref<engine::Text> NegativeMessageText_;

  void ShowPopUpWithNoButton(const std::string& message);
  void ShowPopUpWithSingleButton(const std::string& message, const std::string& btnText,
                                 std::function<void()> onButtonClick);
  void ShowPopUpWithDoubleButton(const std::string& message, const std::string& negativeMessageText,
                                 const std::string& positiveMessageText, std::function<void()> onButtonClick);
  void ResetPopUpDialog();
  // Looks both texts up, then shows the single-button dialog.
  engine::Task<> ShowLocalizedSingleButton(std::string messageKey, std::string messageDefault, std::string buttonKey,
                                           std::string buttonDefault);

 private:
  void RaiseAboveBase();
  // Empty while no one-time listener is attached. Removing by token leaves the other listeners on
  // the buttons alone.
  engine::ListenerToken _closeOnce, _positiveOnce;
};

class NewGamesPopUp : public PopUp {
 public:
  engine::Ref<engine::Button> _actionButton;
  engine::Ref<engine::Text> _actionBtnText;
  void Show() override { PopUp::Show(); }
  void Hide() override { PopUp::Hide(); }
};

}  // namespace game::CookingScripts::PopUps

namespace game {

// Has no slide, sorting order or back action of its own, unlike ApplicationQuitPopUp.
class ApplicationQuitHandler : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> _applicationQuit;
  engine::Ref<engine::Button> _yesButton, _noButton;
  static void QuitApplication();
  void HidePopup() {}

 protected:
  void Start() override;
};

}  // namespace game
