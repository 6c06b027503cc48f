#pragma once
// The frame around every 2D game: loads the chosen game's sequence scene additively, offers back
// and skip over it.
#include <string>

#include "minigame/ShellHooks.h"
#include "engine/core/core.h"
#include "engine/ui/ui.h"

namespace game::DarazerIzod::Scripts {

class GameSceneManager : public engine::Behaviour {
 public:
  // Raised by the skip button; the running sequence skips its current mini-game.
  // The kit's skip signal, under the name the game scene gives it.
  static inline engine::Signal<>& OnMiniGameSkip = ShellHooks::OnMiniGameSkip;
  // Raised first thing on back.
  static inline engine::Signal<> BackButtonClicked;

  engine::Ref<engine::Button> _backButton;
  engine::Ref<engine::Button> _skipMiniGameBtn;
  std::string _sequenceName;
  float _startTime = 0;

  void Start() override;
  void OnDestroy() override;

  void OnBackButtonClicked();
  void OnSystemBackPressed();
  void HideBackButton();
  void LoadSequence();
  void LogBackButtonEvent();

 private:
  engine::Routine BackRoutine();
  engine::ListenerToken lastLoadedToken_;
};

}  // namespace game::DarazerIzod::Scripts
