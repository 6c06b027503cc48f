#pragma once
// The plugin variant of the star prompt and its dialog state holder; scene data places them and
// nothing in the app opens them.
#include <array>
#include <climits>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/core.h"
#include "engine/ui/ui.h"

namespace game {

// Shared by the star prompts: the stars light up one by one and go out again while the close
// button pops in; the buttons take taps only afterwards.
engine::Routine AnimateStars(std::array<engine::Ref<engine::Button>, 5> buttons,
                             std::vector<engine::Ref<engine::Image>> stars, engine::Ref<engine::Button> close);
// Star image i is lit exactly when i <= upTo.
void LightStars(const std::vector<engine::Ref<engine::Image>>& stars, int upTo);
// The star sound, higher for more stars, when sounds are on.
void PlayStarSound(engine::AudioSource* source, int starValue);

class RateUsDialogHandler : public engine::Behaviour {
 public:
  static constexpr int kNoDialog = INT_MIN + 1;
  engine::Ref<engine::GameObject> rateUsDialog;
  engine::Ref<engine::GameObject> giveFeedbackBtn;
  std::vector<engine::Ref<engine::GameObject>> rateUsDialogs;
  int rateUsIndex = kNoDialog;

  void OpenRateUsDialog();
  void OpenRateUsDialog(int index);
  void CloseRateUsDialog();
  void UserRatingSelected(int stars);
  void OnClick_GiveFeedback();
  void OnClick_RateUs();
  void OnClick_ShowFeedbackButton();
  void OnClick_CloseButton();
};

}  // namespace game

namespace game::ZizuVazUdivaz::Modules::RateUs::Scripts {

class FrolixRateUsHandler : public engine::Behaviour {
 public:
  engine::Ref<::game::RateUsDialogHandler> _rateUsDialogHandler;
  std::array<engine::Ref<engine::Button>, 5> _starButtons;
  std::vector<engine::Ref<engine::Image>> _stars;
  engine::Ref<engine::AudioSource> _audioSource;
  engine::Ref<engine::Button> _rateUsButton, _feedbackButton, _closeButton;

  void CheckRatingAndCallNativeRateUs();
  void UserRatingSelected(int stars);
  void PlaySoundBasedOnStars();
  engine::Routine StarAnimation();
  int starValue() const { return _starValue; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  int _starValue = 0;
};

}  // namespace game::ZizuVazUdivaz::Modules::RateUs::Scripts
