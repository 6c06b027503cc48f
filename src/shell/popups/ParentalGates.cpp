/*
 * Runs two checks that hold back an action. The keypad gate takes its callbacks through the static
 * Setup; digits fill the slots, a full row goes to Validate, and the animation then either clears
 * the row for another try or hides the panel and calls the grant callback shortly after. The hold
 * gate gets its callback in ShowCheck, fills a bar in Update while it is held, and calls back when
 * the bar is full.
 */
#include "shell/popups/ParentalGates.h"

#include <cmath>
#include <limits>

#include "common/extensions/BehaviourExtensions.h"
#include "shell/parental_gate/ParentalGateHandler.h"
#include "shell/navigation/CanvasPanelsManager.h"
#include "services/core/PluginManager.h"
#include "engine/sdk/sdk.h"
#include "engine/tween/tween.h"

namespace game::CookingScripts::PopUps {

struct ParentalGateStatics {
  static void Reset() {
    ParentalGatePopUp::_onAccessGranted = nullptr;
    ParentalGatePopUp::_onParentalGateClosed = nullptr;
  }
};

namespace {
const bool g_reset = engine::RegisterProgramLoad([] { ParentalGateStatics::Reset(); });

void Sound(CommonSound s) {
  if (PluginManager* plugin = PluginManager::Instance()) plugin->PlaySound(s);
}
bool SystemIsEnglish() { return engine::sdk::Device().Info().systemLanguage == "English"; }

// Equal within float tolerance: relative 1e-6, at least eight times the smallest positive float.
bool NearlyOne(float v) {
  // For values near 1 the tolerance is 1e-6: 0.9999995 counts as full, 0.99999 does not.
  float tolerance = std::max(1e-6f * std::max(std::abs(v), 1.0f), std::numeric_limits<float>::denorm_min() * 8);
  return std::abs(v - 1.0f) < tolerance;
}
}  // namespace

// --- birth-year gate -----------------------------------------------------------------------

void ParentalGatePopUp::Setup(std::function<void()> onAccessGranted, std::function<void()> onAccessDenied) {
  (void)g_reset;
  _onAccessGranted = std::move(onAccessGranted);
  // Called when the close button is tapped. A wrong year does not call it but clears the slots for
  // another try.
  _onParentalGateClosed = std::move(onAccessDenied);
}

void ParentalGatePopUp::Start() {
  if (CloseButton) {
    if (auto* rect = CloseButton->gameObject()->GetComponent<engine::RectTransform>()) {
      rect->set_anchoredPosition({-50, -175});
      engine::Vector3 p = rect->transform()->localPosition();
      rect->transform()->set_localPosition({p.x, p.y, 0});
      rect->set_sizeDelta({120, 120});
    }
  }
  PopUp::Start();
  // The names must match those passed to InvokeNamed, which runs these methods after a delay.
  RegisterMessage("OnCorrectAns", &ParentalGatePopUp::OnCorrectAns);
  RegisterMessage("ResetOrder", &ParentalGatePopUp::ResetOrder);
  ResetGate();
  if (_backSpaceButton) _backSpaceButton->onClick.AddListener(engine::Action::Bind(this, &ParentalGatePopUp::OnBackSpace));
  BindKeypad(_inputButtons, this, [this](int d) { TypeDigit(d); });
  if (CloseButton)
    CloseButton->onClick.AddListener(this, [this] {
      // Takes back the extra order from Show after 1.02 s, past the default 0.5 s slide out, so
      // the panel does not drop lower while it is still visible.
      InvokeNamed("ResetOrder", 1.02f);
      SetCharacters(false);
      if (_onParentalGateClosed) _onParentalGateClosed();
    });
}

void ParentalGatePopUp::Show() {
  PopUp::Show();
  // Comes after PopUp::Show, which assigns the order. OnCorrectAns or ResetOrder takes the one
  // back: 10001 becomes 10002 and later 10001 again.
  if (_canvas) _canvas->set_sortingOrder(_canvas->sortingOrder() + 1);
  ResetGate();
  if (SystemIsEnglish()) PlayGatePrompt(_parentalGateAudio, this);
  SetCharacters(true);
}

void ParentalGatePopUp::SetCharacters(bool on) {
  for (auto* a : {motherPanda.get(), babyPanda.get()})
    if (a) a->set_enabled(on);
}

void ParentalGatePopUp::ResetGate() {
  for (auto& slot : _inputTexts) {
    if (!slot) continue;
    // The underscore marks an empty slot; TypeDigit and OnBackSpace test for the same character.
    slot->text = "_";
    slot->color = ResetColor;
  }
  if (_buttonPanel) _buttonPanel->SetActive(true);
  if (_tickAnimation) _tickAnimation->gameObject()->SetActive(false);
  CanvasPanelsManager::BlockTouch(false);
}

void ParentalGatePopUp::TypeDigit(int digit) {
  Sound(CommonSound::ButtonClick);
  // The first empty slot takes the digit. With four slots holding 1, 9, 9 and _, a 0 completes the
  // row and 1990 is validated; earlier digits return before that.
  for (auto& slot : _inputTexts) {
    if (slot && slot->text == "_") {
      slot->text = std::to_string(digit);
      break;
    }
  }
  for (auto& slot : _inputTexts)
    if (slot && slot->text == "_") return;
  // Keeps further taps out until ResetGate unblocks touch at the end of the animation.
  CanvasPanelsManager::BlockTouch(true);
  std::string typed;
  for (auto& slot : _inputTexts)
    if (slot) typed += slot->text;
  StartCoroutine(ValidationAnimation(Validate(typed, CurrentYear())));
}

void ParentalGatePopUp::OnBackSpace() {
  Sound(CommonSound::ButtonClick);
  // Goes from the last slot backwards, so 1, 9, _, _ becomes 1, _, _, _. An empty row stays as it
  // is.
  for (auto it = _inputTexts.rbegin(); it != _inputTexts.rend(); ++it) {
    if (*it && (*it)->text != "_") {
      (*it)->text = "_";
      return;
    }
  }
}

ParentalGatePopUp::AccessStatus ParentalGatePopUp::Validate(const std::string& typed, int currentYear) {
  switch (ValidateBirthYear(typed, currentYear, MIN_AGE, MAX_AGE)) {
    case BirthYearVerdict::Granted: return AccessStatus::AccessGranted;
    case BirthYearVerdict::Denied: return AccessStatus::AccessDenied;
    case BirthYearVerdict::Unknown: break;
  }
  return AccessStatus::AccessUnknown;
}

engine::Routine ParentalGatePopUp::ValidationAnimation(AccessStatus status) {
  engine::log::Info("POP UP VALIDATION");
  // An unknown verdict is handled like a denied one.
  if (status != AccessStatus::AccessGranted) {
    for (auto& slot : _inputTexts)
      if (slot) slot->color = engine::Color(1, 0, 0, 1);
    if (PanelRectTransform) engine::tween::PunchPosition(PanelRectTransform->transform(), {20, 0, 0}, 1.0f, 8, 1.0f);
    Sound(CommonSound::Error);
  } else {
    for (auto& slot : _inputTexts)
      if (slot) slot->color = CorrectColor;
    co_await engine::WaitForSeconds(0.5f);
    if (_buttonPanel) _buttonPanel->SetActive(false);
    if (_tickAnimation) _tickAnimation->gameObject()->SetActive(true);
    co_await engine::WaitForSeconds(1.0f);
    // DURATION is 0.52 s against a default slide out of 0.5 s, so the action starts once the panel
    // is gone. Counted from the last digit that is 0.5 + 1.0 + 0.52 = 2.02 s.
    InvokeNamed("OnCorrectAns", DURATION);
    Hide();
  }
  co_await engine::WaitForSeconds(0.5f);
  ResetGate();
}

void ParentalGatePopUp::OnCorrectAns() {
  if (_canvas) _canvas->set_sortingOrder(_canvas->sortingOrder() - 1);
  SetCharacters(false);
  if (_onAccessGranted) _onAccessGranted();
}

void ParentalGatePopUp::ResetOrder() {
  if (_canvas) _canvas->set_sortingOrder(_canvas->sortingOrder() - 1);
}

// --- hold gate -----------------------------------------------------------------------------

void EasyParentalGateHandler::Start() {
  PopUp::Start();
  if (CloseButton)
    CloseButton->onClick.AddListener(this, [this] {
      // Clears the same state as ResetCheck but does not call Hide, because the listener from
      // PopUp::Start already closes the panel.
      _onAuthSuccess = nullptr;
      _isHeld = false;
      if (_progressBarAnimator) _progressBarAnimator->Play(_holdAnimationHash, 0, 0.01f);
    });
  _holdAnimationHash = engine::Animator::StringToHash(_holdAnimationName);
  // Speed 0 stops the clip from advancing on its own; its position comes from the Play calls.
  if (_progressBarAnimator) _progressBarAnimator->set_speed(0);
  if (PanelRectTransform) PanelRectTransform->gameObject()->SetActive(false);
}

void EasyParentalGateHandler::ShowCheck(std::function<void()> onAuthSuccess) {
  PopUp::Show();
  if (SystemIsEnglish()) PlayGatePrompt(_parentalGateAudio, this);
  engine::log::Info("called parental gate");
  _onAuthSuccess = std::move(onAuthSuccess);
  if (PanelRectTransform) PanelRectTransform->gameObject()->SetActive(true);
  OnHoldCheckShown.Invoke();
}

void EasyParentalGateHandler::Update() {
  engine::Animator* bar = _progressBarAnimator.get();
  if (!bar || !bar->isActiveAndEnabled()) return;
  _holdTime = bar->GetCurrentAnimatorStateInfo(0).normalizedTime;
  // With _holdDuration 2 and a 0.02 s frame the step is 0.01, so a full hold takes about 100
  // frames. A duration of 0 or less fills the bar in one step.
  float step = _holdDuration > 0 ? engine::Time::deltaTime() / _holdDuration : 1.0f;
  float target = _isHeld ? 1.0f : 0.0f;
  _holdTime = _holdTime < target ? std::min(target, _holdTime + step) : std::max(target, _holdTime - step);
  bar->Play(_holdAnimationHash, 0, _holdTime);
  // A full bar ends the hold by itself, and that is what grants access, so the button need not be
  // released.
  if (NearlyOne(_holdTime)) set_IsHeld(false);
}

void EasyParentalGateHandler::set_IsHeld(bool value) {
  // An earlier release only clears _isHeld, and Update then runs the bar back towards 0. The
  // callback has to run before ResetCheck, which empties it.
  if (_isHeld && !value && NearlyOne(_holdTime)) {
    if (_onAuthSuccess) _onAuthSuccess();
    ResetCheck();
  }
  _isHeld = value;
}

void EasyParentalGateHandler::ResetCheck() {
  PopUp::Hide();
  _onAuthSuccess = nullptr;
  _isHeld = false;
  if (_progressBarAnimator) _progressBarAnimator->Play(_holdAnimationHash, 0, 0.01f);
}

}  // namespace game::CookingScripts::PopUps
