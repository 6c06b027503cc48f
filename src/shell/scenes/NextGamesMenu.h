#pragma once
// Shown when the sequence is over: a replay of the game just played and two other games, with a
// 7 s timer that starts the third button's game.
#include <vector>

#include "shell/scenes/GameData.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui.h"

namespace game::DarazerIzod::Scripts {

class NextGamesMenu : public engine::Behaviour {
 public:
  engine::Ref<engine::Image> _panel;
  engine::Ref<engine::Button> _backButton;
  engine::Ref<engine::Image> _autoPlayTimer;
  engine::Ref<engine::Button> _autoPlayButton;
  engine::Ref<engine::Button> _rateUsButton;
  std::vector<engine::Ref<engine::Button>> _nextGameButtons;
  std::vector<engine::Ref<GameData>> _nextGameData;
  int _nextGameIndex = 0;

  void Start() override;
  void OnDestroy() override;

  void Show();
  void PauseTimer();
  void OnButtonClick(int index);
  void LoadGame();
  static void OnRateUsButtonClicked();
  // The selected game first, then two other distinct games at random (fewer when the catalogue
  // has fewer).
  static std::vector<GameData*> GetNextGameData();

 private:
  engine::Tween timer_;
  engine::ListenerToken showToken_, pauseToken_;
};

}  // namespace game::DarazerIzod::Scripts
