#pragma once
// The star-rating pop-up: four or five stars lead to the store's in-app review; the feedback
// button leads through the parental gate to the feedback mail.
#include <array>

#include "shell/popups/PopUp.h"
#include "engine/audio/audio.h"

namespace game::CookingScripts::PopUps {

class RateUsPopUp : public PopUp {
 public:
  engine::Ref<engine::Button> _feedbackButton, _rateUsButton;
  engine::Ref<engine::AudioSource> _audioSource;
  std::array<engine::Ref<engine::Button>, 5> _starButtons;
  std::vector<engine::Ref<engine::Image>> _stars;
  static inline int RateUsCounter = 0;

  void Show() override;
  void Hide() override;
  void OnFeedbackButtonClicked();
  void OnRateUsClicked();
  void UserRatingSelected(int stars);
  void PlaySoundBasedOnStars();
  engine::Routine StarAnimation();
  int starValue() const { return _starValue; }

 protected:
  void Start() override;

 private:
  int _starValue = 0;
};

}  // namespace game::CookingScripts::PopUps
