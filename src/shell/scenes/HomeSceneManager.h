#pragma once
// The title screen and the cross-promotion screen shown before it on later launches.
#include <string>

#include "minigame/touch/Tappable.h"
#include "engine/anim/animator.h"
#include "engine/core/core.h"
#include "engine/ui/ui.h"

namespace game::CookingScripts::Scenes {

// The base of a scene manager answering the device back key.
class BaseSceneManager : public engine::Behaviour {
 public:
  void Start() override;
  virtual void OnSystemBackPressed() = 0;
  void PerformSystemBackAction() { OnSystemBackPressed(); }
};

// The title screen: the play button to the games, settings behind the parental gate, more apps
// and the rate button for children who have finished enough games.
class HomeSceneManager : public engine::Behaviour {
 public:
  using Tappable = MavoBase::GameUtils::Scripts::Tappable;

  engine::Ref<Tappable> _playButton;
  engine::Ref<engine::Button> _settingsButton;
  engine::Ref<engine::Button> _moreCookingAppsButton;
  engine::Ref<engine::RectTransform> _moreCookingAppsButtonRect;
  engine::Ref<Tappable> _rateUsButton;
  engine::Ref<engine::GameObject> _moreAppsPanel;
  engine::Event<> OnPlayButtonClick;
  engine::Ref<engine::Animator> homescreenAnimator;
  std::string IdleAnim;

  // Set when the selection scene opens: the next visit here skips the intro.
  static inline bool isSelectionScreenOpened = false;

  // More sequences than this finished (and no rating recorded) show the rate button.
  static constexpr int RateButtonThreshold = 3;
  static bool ShouldShowRateButton();

  void Awake() override;
  void Start() override;

  static void OnSystemBackPressed();
  void OnSettingsButtonClicked();
  static void OnRateUsButtonClicked();
  engine::Routine OnPlayButtonClicked();
  void RepositionMoreCookingAppsButton(bool isHidden);
  void GetSupportFromQuckHome() {}

 private:
  engine::Routine SettingsRoutine();
};

}  // namespace game::CookingScripts::Scenes

namespace game {

// The cross-promotion screen: its pulsing play button leads to the title screen.
class MoreAppSceneHandler : public CookingScripts::Scenes::BaseSceneManager {
 public:
  engine::Ref<engine::Button> _playButton;
  float _playBtnSpeed = 0.08f;

  // The play button's scale at game time `time`: 1 growing to 1.04 and back, 0.08 / speed per cycle.
  static float PlayButtonScale(double time, float speed);

  void Start() override;
  void Update() override;
  void OnSystemBackPressed() override;
  void GetSupportFromQuckHome() {}

 private:
  engine::Routine ShowPlayButton();
  double _shownAt = -1;
  bool _leaving = false;
};

}  // namespace game
