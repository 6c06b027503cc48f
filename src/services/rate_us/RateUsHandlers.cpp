/*
 * Drives the star prompt: enabling the Frolix handler plays an intro animation, a tap on a star
 * lights the row and stores its zero-based index, and the rate button uses that index to decide
 * whether to ask for a store review. The dialog handler separately tracks which dialog is open in
 * rateUsIndex. Both record a rating in the preference "Rated", and once that is 1 OpenRateUsDialog
 * does nothing.
 */
#include "services/rate_us/RateUsHandlers.h"

#include <algorithm>

#include "services/core/PlayerPrefsHandler.h"
#include "services/core/PluginManager.h"
#include "services/analytics/AnalyticsHandler.h"
#include "services/rate_us/NativeRateUsHandler.h"
#include "engine/core/prefs.h"
#include "engine/tween/tween.h"

namespace game {

namespace {
void Click() {
  if (PluginManager* plugin = PluginManager::Instance()) plugin->PlaySound(CommonSound::ButtonClick);
}
}  // namespace

// The parameters are taken by value so that they live in the coroutine frame across each co_await;
// references could outlive the caller's objects. With five stars the buttons stay off for about
// 0.6 + 0.5 + 0.05 + 0.5 = 1.65 seconds.
engine::Routine AnimateStars(std::array<engine::Ref<engine::Button>, 5> buttons,
                             std::vector<engine::Ref<engine::Image>> stars, engine::Ref<engine::Button> close) {
  for (auto& b : buttons)
    if (b) b->set_interactable(false);
  co_await engine::WaitForSeconds(0.6f);
  if (close) {
    engine::Transform* t = close->transform();
    engine::tween::Scale(t, 1.0f, 0.7f).SetDelay(2.0f).SetEase(engine::Ease::OutBack);
    // The resting angles are read before the tilt to 30 degrees; read afterwards, the tween would
    // end at the tilt.
    engine::Vector3 rest = t->localEulerAngles();
    t->set_localEulerAngles({0, 0, 30});
    engine::tween::LocalRotate(t, rest, 0.5f).SetDelay(2.1f).SetEase(engine::Ease::OutCubic);
  }
  int count = static_cast<int>(stars.size());
  for (int i = 0; i < count; ++i) {
    if (stars[i]) stars[i]->gameObject()->SetActive(true);
    co_await engine::WaitForSeconds(0.1f);
  }
  co_await engine::WaitForSeconds(0.05f);
  for (int i = count - 1; i >= 0; --i) {
    if (stars[i]) stars[i]->gameObject()->SetActive(false);
    co_await engine::WaitForSeconds(0.1f);
  }
  for (auto& b : buttons)
    if (b) b->set_interactable(true);
}

// An upTo of -1 turns the whole row off, since no index is that low.
void LightStars(const std::vector<engine::Ref<engine::Image>>& stars, int upTo) {
  for (int i = 0; i < static_cast<int>(stars.size()); ++i)
    if (stars[i]) stars[i]->gameObject()->SetActive(i <= upTo);
}

void PlayStarSound(engine::AudioSource* source, int starValue) {
  if (!PlayerPrefsHandler::GetStatus(PrefsAttribute::SoundsStatus) || !source) return;
  // The clamp keeps the pitch between 0.5 and 1.0: a starValue of 4 gives 4 / 5 = 0.8, so 0.5 +
  // 0.5 * 0.8 = 0.9.
  source->pitch = 0.5f + 0.5f * std::clamp(static_cast<float>(starValue) / 5.0f, 0.0f, 1.0f);
  if (source->clip) source->PlayOneShot(source->clip);
}

void RateUsDialogHandler::OpenRateUsDialog() { OpenRateUsDialog(-1); }

// An index is accepted only while nothing is open, so a second call cannot replace the first. Even
// -1 counts as open, because kNoDialog is a different value.
void RateUsDialogHandler::OpenRateUsDialog(int index) {
  if (engine::PlayerPrefs::GetInt("Rated", 0) != 1 && rateUsIndex == kNoDialog) rateUsIndex = index;
}

void RateUsDialogHandler::CloseRateUsDialog() { rateUsIndex = kNoDialog; }

void RateUsDialogHandler::UserRatingSelected(int stars) {
  AnalyticsHandler::LogEvent("custom_rateus_popup", {{"user_action", std::to_string(stars) + "_star_clicked"}});
  if (stars < 4)
    OnClick_GiveFeedback();
  else
    OnClick_RateUs();
}

void RateUsDialogHandler::OnClick_GiveFeedback() {
  Click();
  CloseRateUsDialog();
}

void RateUsDialogHandler::OnClick_RateUs() {
  CloseRateUsDialog();
  engine::PlayerPrefs::SetInt("Rated", 1);
}

void RateUsDialogHandler::OnClick_ShowFeedbackButton() {
  if (giveFeedbackBtn && giveFeedbackBtn->transform()->parent())
    giveFeedbackBtn->transform()->parent()->gameObject()->SetActive(true);
}

void RateUsDialogHandler::OnClick_CloseButton() {
  Click();
  CloseRateUsDialog();
}

}  // namespace game

namespace game::ZizuVazUdivaz::Modules::RateUs::Scripts {

void FrolixRateUsHandler::Awake() {
  // Builds a listener for one dialog method. The reference is tested at click time, so without a
  // dialog the click does nothing.
  auto dialog = [this](void (RateUsDialogHandler::*op)()) {
    return [this, op] {
      if (_rateUsDialogHandler) (_rateUsDialogHandler.get()->*op)();
    };
  };
  if (_closeButton) _closeButton->onClick.AddListener(this, dialog(&RateUsDialogHandler::OnClick_CloseButton));
  if (_feedbackButton) _feedbackButton->onClick.AddListener(this, dialog(&RateUsDialogHandler::OnClick_GiveFeedback));
  if (_rateUsButton)
    _rateUsButton->onClick.AddListener(engine::Action::Bind(this, &FrolixRateUsHandler::CheckRatingAndCallNativeRateUs));
  // Capturing i by value gives each listener its own index, 0 to 4.
  for (int i = 0; i < static_cast<int>(_starButtons.size()); ++i)
    if (_starButtons[i]) _starButtons[i]->onClick.AddListener(this, [this, i] { UserRatingSelected(i); });
}

void FrolixRateUsHandler::OnEnable() { StartCoroutine(StarAnimation()); }

// Shrinks the close button to zero so that the scale tween in AnimateStars can grow it again when
// the object is next enabled.
void FrolixRateUsHandler::OnDisable() {
  if (_closeButton) _closeButton->transform()->set_localScale({0, 0, 0});
  LightStars(_stars, -1);
}

engine::Routine FrolixRateUsHandler::StarAnimation() { co_await AnimateStars(_starButtons, _stars, _closeButton); }

void FrolixRateUsHandler::CheckRatingAndCallNativeRateUs() {
  Click();
  // The index is zero-based, so this means the fourth or fifth star: the fourth stores 3 and
  // passes, the third stores 2 and only closes the dialog.
  if (_starValue > 2) {
    Mavo::RateUs::NativeRateUsHandler::ShowNativeRateUs();
    engine::PlayerPrefs::SetInt("Rated", 1);
  }
  if (_rateUsDialogHandler) _rateUsDialogHandler->CloseRateUsDialog();
}

void FrolixRateUsHandler::UserRatingSelected(int stars) {
  LightStars(_stars, stars);
  _starValue = stars;
  PlaySoundBasedOnStars();
}

void FrolixRateUsHandler::PlaySoundBasedOnStars() { PlayStarSound(_audioSource.get(), _starValue); }

}  // namespace game::ZizuVazUdivaz::Modules::RateUs::Scripts
