/*
 * Runs the star rating: a tapped star is lit, remembered and answered with a sound, and the rate
 * button then decides from the remembered star whether to ask for a store review. Star numbers are
 * zero-based throughout.
 */
#include "shell/popups/RateUsPopUp.h"

#include <algorithm>

#include "services/feedback/EmailHandler.h"
#include "shell/popups/PopUpsManager.h"
#include "common/extensions/BehaviourExtensions.h"
#include "services/core/PlayerPrefsHandler.h"
#include "services/rate_us/NativeRateUsHandler.h"
#include "services/rate_us/RateUsHandlers.h"
#include "engine/core/prefs.h"
#include "engine/tween/tween.h"

namespace game::CookingScripts::PopUps {

namespace {
const bool g_reset = engine::RegisterProgramLoad([] { RateUsPopUp::RateUsCounter = 0; });
}

void RateUsPopUp::Start() {
  (void)g_reset;
  PopUp::Start();
  if (_feedbackButton) _feedbackButton->onClick.AddListener(engine::Action::Bind(this, &RateUsPopUp::OnFeedbackButtonClicked));
  if (_rateUsButton) _rateUsButton->onClick.AddListener(engine::Action::Bind(this, &RateUsPopUp::OnRateUsClicked));
  // The index is captured by value, so each star keeps its own number, 0 to 4.
  for (int i = 0; i < static_cast<int>(_starButtons.size()); ++i)
    if (_starButtons[i]) _starButtons[i]->onClick.AddListener(this, [this, i] { UserRatingSelected(i); });
}

void RateUsPopUp::Show() {
  PopUp::Show();
  StartCoroutine(StarAnimation());
}

engine::Routine RateUsPopUp::StarAnimation() { co_await AnimateStars(_starButtons, _stars, CloseButton); }

void RateUsPopUp::UserRatingSelected(int stars) {
  LightStars(_stars, stars);
  _starValue = stars;
  PlaySoundBasedOnStars();
}

void RateUsPopUp::PlaySoundBasedOnStars() { PlayStarSound(_audioSource.get(), _starValue); }

void RateUsPopUp::OnRateUsClicked() {
  // Index 3 is the fourth star, so only four or five stars open the review and mark the player as
  // having rated; lower ratings just close the pop-up.
  if (_starValue > 2) {
    Mavo::RateUs::NativeRateUsHandler::ShowNativeRateUs();
    engine::PlayerPrefs::SetInt("Rated", 1);
  }
  Hide();
}

void RateUsPopUp::OnFeedbackButtonClicked() {
  // The gate opens half a second after the tap, once hiding is under way. The mail is tied to the
  // granted answer only.
  Library::Extensions::BehaviourExtensions::Invoke(
      this,
      [] {
        PopUpsManager::ShowParentalGatePopUp([] { Brightnook::FeedBack::EmailHandler::SendEmail(""); }, nullptr);
      },
      0.5f);
  Hide();
}

void RateUsPopUp::Hide() {
  PopUp::Hide();
  PopUpsManager::ShowingRateUsPopUp = false;
  if (CloseButton) CloseButton->transform()->set_localScale({0, 0, 0});
  // One below the first star's index, so no star stays lit.
  LightStars(_stars, -1);
}

}  // namespace game::CookingScripts::PopUps
