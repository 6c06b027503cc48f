/*
 * Lets an adult through by asking for a birth year on an on-screen keypad. Each digit lands in the
 * first free slot; once every slot is filled the digits are joined, checked against the device's
 * year, and the verdict goes to a coroutine that colours the slots and then resets the gate. A
 * slot showing "-" counts as free, so the slot texts themselves are the input buffer. Touches stay
 * blocked from the last digit until the reset. The free functions at the top keep no state of
 * their own.
 */
#include "shell/parental_gate/ParentalGateHandler.h"

#include <charconv>

#include "common/extensions/BehaviourExtensions.h"
#include "shell/navigation/CanvasPanelsManager.h"
#include "services/core/PluginManager.h"
#include "engine/sdk/sdk.h"
#include "engine/tween/tween.h"

namespace game {

// Compares years only, so month and day play no part. With currentYear 2024 and limits 18 to 100,
// "2006" gives 18 and "1924" gives 100, both granted; "1923" gives 101 and "2030" gives -6, both
// denied.
BirthYearVerdict ValidateBirthYear(const std::string& typed, int currentYear, int minAge, int maxAge) {
  int year = 0;
  const char* end = typed.data() + typed.size();
  auto [stop, ec] = std::from_chars(typed.data(), end, year);
  // from_chars stops at the first character that does not fit, so "19x0" would parse as 19;
  // comparing stop with end rejects such partial reads. A number too large for int is reported
  // through ec.
  if (typed.empty() || ec != std::errc() || stop != end) {
    engine::log::Info("Unable to parse dob!");
    return BirthYearVerdict::Unknown;
  }
  int age = currentYear - year;
  if (age >= minAge && age <= maxAge) {
    engine::log::Info("Access granted!");
    return BirthYearVerdict::Granted;
  }
  engine::log::Info("Access denied!");
  return BirthYearVerdict::Denied;
}

void BindKeypad(const std::vector<engine::Ref<engine::Button>>& buttons, const engine::Object* owner,
                std::function<void(int)> typed) {
  int digit = 1;
  for (const auto& button : buttons) {
    // A null entry is skipped before the digit advances, so it uses up no number: the next real
    // button takes the digit it would have had.
    if (!button) continue;
    int d = digit;
    digit = (digit + 1) % 10;
    if (button->transform()->childCount() > 0)
      if (auto* label = button->transform()->GetChild(0)->gameObject()->GetComponent<engine::Text>())
        label->text = std::to_string(d);
    button->onClick.AddListener(owner, [typed, d] { typed(d); });
  }
}

// tm_year counts from 1900, so 124 stands for 2024.
int CurrentYear() { return engine::sdk::Device().LocalTime().tm_year + 1900; }

void PlayGatePrompt(engine::AudioClip* clip, engine::Behaviour* owner) {
  PluginManager* plugin = PluginManager::Instance();
  if (!plugin) return;
  plugin->SetBgAudioVolume(0.2f);
  if (clip) plugin->PlaySound(clip);
  // The music comes back after the clip's length, or after a zero delay when there is no clip. The
  // plugin is looked up again inside the callback because it may be gone by then.
  Library::Extensions::BehaviourExtensions::Invoke(
      owner,
      [] {
        if (PluginManager* p = PluginManager::Instance()) p->SetBgAudioVolume(0.85f);
      },
      clip ? clip->length() : 0.0f);
}

}  // namespace game

namespace game::ZizuVazUdivaz::Modules::ParentalGate::Scripts {

namespace {
void Sound(CommonSound s) {
  if (PluginManager* plugin = PluginManager::Instance()) plugin->PlaySound(s);
}
constexpr const char* kEmpty = "-";
}  // namespace

void ParentalGateHandler::Start() {
  // The name must match the one ValidationAnimation passes to InvokeNamed, or the granted callback
  // would not be reached.
  RegisterMessage("OnCorrectAns", &ParentalGateHandler::OnCorrectAns);
  if (closeButton) closeButton->onClick.AddListener(engine::Action::Bind(this, &ParentalGateHandler::HideParentalGate));
  if (_backSpaceButton)
    _backSpaceButton->onClick.AddListener(engine::Action::Bind(this, &ParentalGateHandler::OnBackSpacePress));
  for (auto& slot : inputTexts)
    if (slot) slot->text = kEmpty;
  BindKeypad(inputButtons, this, [this](int d) { OnButtonClicked(d); });
  ResetParentalGate();
}

// Replaces both callbacks from any earlier showing and clears old input. It does not activate
// parentalGate itself.
void ParentalGateHandler::ShowParentalGate(std::function<void()> onAccessGranted,
                                           std::function<void()> onParentalGateClosed) {
  PlayGatePrompt(_parentalGateAudio, this);
  _onAccessGranted = std::move(onAccessGranted);
  _parentalGateClosed = std::move(onParentalGateClosed);
  ResetParentalGate();
}

void ParentalGateHandler::HideParentalGate() {
  // Stops the spoken prompt first, so that the click sound started next is not cut off with it.
  if (PluginManager* plugin = PluginManager::Instance()) plugin->StopSound();
  Sound(CommonSound::ButtonClick);
  if (_parentalGateClosed) _parentalGateClosed();
}

void ParentalGateHandler::ResetParentalGate() {
  for (auto& slot : inputTexts) {
    if (!slot) continue;
    slot->text = kEmpty;
    slot->color = engine::Color(0, 0, 0, 1);
  }
  CanvasPanelsManager::BlockTouch(false);
  if (_buttonPanel) _buttonPanel->SetActive(true);
  if (_tickAnimation) _tickAnimation->gameObject()->SetActive(false);
}

void ParentalGateHandler::OnButtonClicked(int number) {
  Sound(CommonSound::ButtonClick);
  for (auto& slot : inputTexts) {
    if (slot && slot->text == kEmpty) {
      slot->text = std::to_string(number);
      break;
    }
  }
  std::string typed;
  for (auto& slot : inputTexts) {
    if (!slot) continue;
    // One free slot means the year is incomplete, so nothing is checked yet. With four slots, 1,
    // 9, 9, 0 reaches the check only on the last press, as "1990".
    if (slot->text == kEmpty) return;
    typed += slot->text;
  }
  StartCoroutine(ValidationAnimation(ValidateBirthYear(typed, CurrentYear(), MinAge, MaxAge)));
  CanvasPanelsManager::BlockTouch(true);
}

void ParentalGateHandler::OnBackSpacePress() {
  // Walks from the last slot to the first, so the newest digit goes first; with nothing typed it
  // does nothing and stays silent.
  for (auto it = inputTexts.rbegin(); it != inputTexts.rend(); ++it) {
    if (*it && (*it)->text != kEmpty) {
      Sound(CommonSound::ButtonClick);
      (*it)->text = kEmpty;
      return;
    }
  }
}

// Denied and Unknown look the same to the user: red digits, a shake, and a reset after 0.5 s. A
// granted year shows green for 0.5 s and the tick for 1 s before the same closing wait.
engine::Routine ParentalGateHandler::ValidationAnimation(BirthYearVerdict verdict) {
  engine::log::Info("POP UP VALIDATION");
  if (verdict != BirthYearVerdict::Granted) {
    for (auto& slot : inputTexts)
      if (slot) slot->color = engine::Color(1, 0, 0, 1);
    if (parentalGate) engine::tween::PunchPosition(parentalGate->transform(), {20, 0, 0}, 1.0f, 8, 1.0f);
    Sound(CommonSound::Error);
  } else {
    for (auto& slot : inputTexts)
      if (slot) slot->color = engine::Color(0, 1, 0, 1);
    co_await engine::WaitForSeconds(0.5f);
    if (_buttonPanel) _buttonPanel->SetActive(false);
    if (_tickAnimation) _tickAnimation->gameObject()->SetActive(true);
    co_await engine::WaitForSeconds(1.0f);
    // The delay of 0.52 s is slightly longer than the 0.5 s wait below, so the gate is due to be
    // reset and touches released just before the access callback runs.
    InvokeNamed("OnCorrectAns", Duration);
  }
  co_await engine::WaitForSeconds(0.5f);
  ResetParentalGate();
}

void ParentalGateHandler::OnCorrectAns() {
  if (_onAccessGranted) _onAccessGranted();
}

}  // namespace game::ZizuVazUdivaz::Modules::ParentalGate::Scripts
