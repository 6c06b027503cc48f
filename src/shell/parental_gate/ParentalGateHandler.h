#pragma once
// The birth-year gate of the plugin canvas, driven by callbacks instead of the pop-up life
// cycle; and the keypad and age check that both birth-year gates share.
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio.h"
#include "engine/core/core.h"
#include "engine/ui/ui.h"

namespace game {

enum class BirthYearVerdict { Granted, Denied, Unknown };
// The typed year against the current year: granted when minAge <= age <= maxAge. Logs
// "Access granted!", "Access denied!" or "Unable to parse dob!".
BirthYearVerdict ValidateBirthYear(const std::string& typed, int currentYear, int minAge, int maxAge);
// Numbers the keypad 1..9, 0 (wrapping on for longer lists), labels each button's first child
// and binds its click to `typed(digit)`, owned by `owner`.
void BindKeypad(const std::vector<engine::Ref<engine::Button>>& buttons, const engine::Object* owner,
                std::function<void(int)> typed);
// The current year of the device's local clock.
int CurrentYear();
// The gates' spoken prompt: the music drops to 0.2 while it plays and goes back to 0.85 after it.
void PlayGatePrompt(engine::AudioClip* clip, engine::Behaviour* owner);

}  // namespace game

namespace game::ZizuVazUdivaz::Modules::ParentalGate::Scripts {

class ParentalGateHandler : public engine::Behaviour {
 public:
  static constexpr int MinAge = 18;
  static constexpr int MaxAge = 100;
  static constexpr float Duration = 0.52f;

  engine::Ref<engine::GameObject> parentalGate;
  std::vector<engine::Ref<engine::Text>> inputTexts;
  std::vector<engine::Ref<engine::Button>> inputButtons;
  engine::Ref<engine::Button> closeButton;
  engine::Ref<engine::Button> _backSpaceButton;
  engine::Ref<engine::GameObject> _buttonPanel;
  engine::Ref<engine::Animator> _tickAnimation;
  engine::AudioClip* _parentalGateAudio = nullptr;

  void ShowParentalGate(std::function<void()> onAccessGranted, std::function<void()> onParentalGateClosed);
  void HideParentalGate();
  void OnButtonClicked(int number);
  void OnBackSpacePress();
  void ResetParentalGate();
  void OnCorrectAns();

 protected:
  void Start() override;

 private:
  engine::Routine ValidationAnimation(BirthYearVerdict verdict);
  std::function<void()> _onAccessGranted, _parentalGateClosed;
};

}  // namespace game::ZizuVazUdivaz::Modules::ParentalGate::Scripts
