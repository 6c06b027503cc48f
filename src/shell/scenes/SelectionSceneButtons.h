#pragma once
// The grid's tiles (a game button per catalogue record, ad tiles), their remote styling switch,
// and the record of the last category a game was started from.
#include <optional>
#include <string>

#include "shell/scenes/GameData.h"
#include "engine/core/core.h"
#include "engine/ui/ui.h"
#include "engine/video/video_player.h"

namespace game::DarazerIzod::Scripts {

// One game of the grid: shown only under its own category; its preview plays while on screen.
class GameButton : public engine::Behaviour {
 public:
  engine::Ref<GameData> _gameData;
  engine::Ref<engine::GameObject> _titleObject;
  engine::Ref<engine::GameObject> _newObject;
  engine::Ref<engine::VideoPlayer> _videoPlayer;

  void Awake() override;
  void Start() override;
  void OnBecameVisible() override;
  void OnBecameInvisible() override;
  void OnButtonClick();
  void Setup();
  GameData* GetGameData() const { return _gameData.get(); }

 private:
  void SetTags();
};

// The game type a game was last started from.
namespace RuntimeGameState {
inline std::optional<CookingEnums::GameType> LastSelectedGameCategory;
}

// Restyles a game button by the remote "selection_scene_buttons_style".
class SelectionSceneButtonAbTest : public engine::Behaviour {
 public:
  static constexpr const char* SELECTION_SCENE_BUTTONS_STYLE = "selection_scene_buttons_style";
  static constexpr const char* NEW_MINIMAL = "new_minimal";
  static constexpr const char* OLD_DEFAULT = "old_default";
  std::shared_ptr<engine::Sprite> _borderlessGameTitleSprite, _gameTitleSprite;
  engine::Ref<engine::GameObject> _borderObject;
  engine::Ref<engine::Image> _gameTitleBg;
  engine::Ref<engine::Text> _gameTitleText;
  static inline std::string _fetchedValue;
  void Awake() override;
};

// An object kept only with the old (bordered) style.
class RemoveBorderAbTest : public engine::Behaviour {
 public:
  static inline std::string _fetchedValue;
  void Awake() override;
};

// Marks the grid's content; no behaviour of its own.
class SelectionSceneButtonsOrganizer : public engine::Behaviour {};

}  // namespace game::DarazerIzod::Scripts

namespace game {

// A grid tile that is not a game; shown under its own category.
class AdButton : public engine::Behaviour {
 public:
  DarazerIzod::Scripts::CookingEnums::GameType _gameType = DarazerIzod::Scripts::CookingEnums::GameType::Recipe;
  bool showOnAndroid = true, showOnIOS = true, showOnAmazon = true;
  void Awake() override;
  void Setup();
  bool IsCorrectPlatform() const { return showOnAndroid; }
};

// Scrolls a view by a step, smoothly, clamped to its ends.
class ScrollByButton : public engine::Behaviour {
 public:
  engine::Ref<engine::ScrollRect> scrollRect;
  float scrollAmount = 0.1f;
  float duration = 0.2f;
  void ScrollUp();
  void ScrollDown();

 private:
  void ScrollTo(float target);
  engine::Routine ScrollRoutine(float target);
  engine::Coroutine running_;
};

// A one-time swing of the scroll view that shows the child it can be moved.
class ScrollViewAnimator : public engine::Behaviour {
 public:
  engine::Ref<engine::RectTransform> _scrollView, _tweenTarget;
  engine::Ref<engine::GameObject> _inputBlocker;
  static inline engine::Signal<> OnAnimationComplete;
  static inline bool _animationShown = false;
  void Start() override;

 private:
  void Finish();
};

}  // namespace game
