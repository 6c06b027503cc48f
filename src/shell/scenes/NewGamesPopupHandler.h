#pragma once
// The selection scene's carousel of featured new games: shown at most three times ever and once
// per run; its play button starts the game shown.
#include <string>
#include <vector>

#include "shell/scenes/GameData.h"
#include "engine/ui/ui.h"

namespace game::DarazerIzod::Scripts {

class NewGamesPopupHandler : public engine::Behaviour {
 public:
  struct GameBannerData {
    engine::Ref<engine::GameObject> Banner;
    engine::Ref<engine::GameObject> ScrollDot;
  };
  static constexpr const char* TOTAL_TIMES_SHOWN_KEY = "TotalTimesShown";
  static inline bool _popupShown = false;

  std::vector<engine::Ref<GameData>> _newGames;
  engine::Ref<engine::Image> _panel;
  engine::Ref<engine::RectTransform> _popup;
  std::vector<GameBannerData> _gameBannerData;
  engine::Ref<engine::Button> _actionButton;
  engine::Ref<engine::Button> _cancelButton;
  engine::Ref<engine::Text> _actionBtnText;
  std::string _playNowString = "Play Now";
  engine::Vector2 _pointerDownPosition{0, 0}, _pointerUpPosition{0, 0};
  float _pointerDownTime = 0;
  int _currentBannerIndex = 0;
  bool _autoScroll = false;
  int _totalTimesShown = 0;

  void Start() override;
  void OnDestroy() override;

  // Listener of the selection screen's scroll animation end.
  void ShowNewGamesPopup();
  void HideNewGamesPopup();
  void OnSystemBackPressed();
  void OnPointerDown();
  void OnPointerUp();
  void DecrementCurrentBannerIndex();
  void IncrementCurrentBannerIndex();
  bool CanShowPopUp() const { return _totalTimesShown <= 2 && !_popupShown; }
  void LoadGame();

 private:
  void SetUpBanner();
  engine::Routine AutoScroll();
  engine::Task<> FetchPlayNow();
  engine::Coroutine scroll_;
  bool cancelWired_ = false;
  engine::ListenerToken swingToken_;
};

}  // namespace game::DarazerIzod::Scripts
