/*
 * Declares the two gates as PopUp subclasses that differ in where the pending action is kept.
 * ParentalGatePopUp stores it in static callbacks, so Setup needs no instance and the last call
 * wins. EasyParentalGateHandler keeps its own, replaced by ShowCheck and emptied on success or
 * close.
 */
#pragma once
// Gates in front of grown-up functions: a birth-year keypad (the adult's age must lie between two
// bounds) and a hold-to-fill button.
#include <functional>
#include <string>
#include <vector>

#include "shell/popups/PopUp.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio.h"

namespace game::CookingScripts::PopUps {

class ParentalGatePopUp : public PopUp {
 public:
  enum class AccessStatus { AccessGranted = 0, AccessDenied = 1, AccessUnknown = 2 };
  // The adult age bounds, both inclusive.
  static constexpr int MIN_AGE = 18;
  static constexpr int MAX_AGE = 100;
  // Delay in seconds between starting to hide and OnCorrectAns; it must exceed TransitionDuration
  // for the slide out to finish first.
  static constexpr float DURATION = 0.52f;

  engine::Color ResetColor = engine::Color(0.357f, 0.227f, 0.161f, 1);
  engine::Color CorrectColor = engine::Color(0.455f, 0.749f, 0.29f, 1);
  // The typed year is read from these in order, one digit from each slot.
  std::vector<engine::Ref<engine::Text>> _inputTexts;
  std::vector<engine::Ref<engine::Button>> _inputButtons;
  engine::Ref<engine::Button> _backSpaceButton;
  engine::Ref<engine::GameObject> _buttonPanel;
  engine::Ref<engine::Animator> _tickAnimation;
  engine::AudioClip* _parentalGateAudio = nullptr;
  engine::Ref<engine::Animator> motherPanda, babyPanda;

  static void Setup(std::function<void()> onAccessGranted, std::function<void()> onAccessDenied);
  void Show() override;
  void OnCorrectAns();
  void ResetOrder();
  // The verdict for a typed year in a given current year.
  static AccessStatus Validate(const std::string& typed, int currentYear);

  void TypeDigit(int digit);
  void OnBackSpace();

 protected:
  void Start() override;

 private:
  void ResetGate();
  void SetCharacters(bool on);
  engine::Routine ValidationAnimation(AccessStatus status);
  static inline std::function<void()> _onAccessGranted, _onParentalGateClosed;
  friend struct ParentalGateStatics;
};

class EasyParentalGateHandler : public PopUp {
 public:
  engine::Ref<engine::Animator> _progressBarAnimator;
  // Seconds to fill the bar from empty, and also to drain it from full.
  float _holdDuration = 2.0f;
  std::string _holdAnimationName = "Hold";
  engine::AudioClip* _parentalGateAudio = nullptr;
  engine::Event<> OnHoldCheckShown;

  void ShowCheck(std::function<void()> onAuthSuccess);
  void ResetCheck();
  bool IsHeld() const { return _isHeld; }
  // Going from true to false on a full bar grants access; other changes only store the value.
  void set_IsHeld(bool value);
  float holdTime() const { return _holdTime; }

 protected:
  void Start() override;
  void Update() override;

 private:
  int _holdAnimationHash = 0;
  bool _isHeld = false;
  // Fill of the bar, where 1 is full; read back from the animator while the bar is active.
  float _holdTime = 0;
  std::function<void()> _onAuthSuccess;
};

}  // namespace game::CookingScripts::PopUps
