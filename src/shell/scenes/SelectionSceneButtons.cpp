/*
 * Runs the tiles and helpers of the selection grid. GameButton and AdButton listen for the
 * category panel's hiding and then show themselves if their type is the selected one. Two
 * components pick a look from the same remote value, and ScrollByButton eases a scroll position
 * towards a target. ScrollViewAnimator swings the grid and raises OnAnimationComplete, which the
 * new games pop-up waits for.
 */
#include "shell/scenes/SelectionSceneButtons.h"

#include <algorithm>

#include "shell/scenes/CategorySelectionHandler.h"
#include "shell/scenes/GameDataManager.h"
#include "services/core/PluginManager.h"
#include "services/audio/AudioHandler.h"
#include "services/remote_config/RemoteConfigValues.h"
#include "engine/core/application.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui_tween.h"

namespace game::DarazerIzod::Scripts {

void GameButton::Awake() {
  // The event must keep reaching a tile that Setup has switched off, since Setup is also what
  // switches it on again.
  CategorySelectionHandler::OnHidden.Add(this, [this] { Setup(); });
}

void GameButton::Start() {
  if (!_gameData) return;
  if (_gameData->UseVideoClip && _videoPlayer) {
    _videoPlayer->gameObject()->SetActive(true);
    _videoPlayer->set_url(engine::Application::streamingAssetsPath() + "/GameVideos/" + _gameData->VideoClipName + ".mp4");
  } else {
    if (_videoPlayer) _videoPlayer->gameObject()->SetActive(false);
    if (auto* image = GetComponent<engine::Image>()) image->sprite = _gameData->Icon;
  }
  SetTags();
}

void GameButton::SetTags() {
  if (!_gameData) return;
  if (_titleObject) {
    _titleObject->SetActive(CategorySelectionHandler::IsEnglish());
    if (auto* text = _titleObject->GetComponentInChildren<engine::Text>(true)) text->text = _gameData->Title;
  }
  if (_newObject) _newObject->SetActive(_gameData->IsNew);
}

void GameButton::Setup() {
  if (!_gameData) return;
  gameObject()->SetActive(_gameData->GameType == CategorySelectionHandler::GetSelectedGameType());
  SetTags();
}

void GameButton::OnBecameInvisible() {
  if (_videoPlayer && _videoPlayer->isPlaying()) {
    _videoPlayer->Pause();
    _videoPlayer->set_frame(0);
  }
}

void GameButton::OnBecameVisible() {
  // Tiles showing an icon had their player switched off in Start, and the hierarchy test keeps
  // those from playing.
  if (_videoPlayer && !_videoPlayer->isPlaying() && _videoPlayer->gameObject()->activeInHierarchy()) {
    _videoPlayer->set_frame(0);
    _videoPlayer->Play();
  }
}

void GameButton::OnButtonClick() {
  if (auto* plugin = PluginManager::Instance()) plugin->PlaySound(CommonSound::ButtonClick);
  if (!_gameData) return;
  GameDataManager::LoadGame(_gameData.get(), false);
  RuntimeGameState::LastSelectedGameCategory = _gameData->GameType;
}

void SelectionSceneButtonAbTest::Awake() {
  _fetchedValue = RemoteConfigValues::GetString(SELECTION_SCENE_BUTTONS_STYLE);
  // An exact match gives the borderless look; other values keep the border.
  bool minimal = _fetchedValue == NEW_MINIMAL;
  if (_borderObject) _borderObject->SetActive(!minimal);
  if (_gameTitleBg) _gameTitleBg->sprite = minimal ? _borderlessGameTitleSprite : _gameTitleSprite;
}

void RemoveBorderAbTest::Awake() {
  _fetchedValue = RemoteConfigValues::GetString(SelectionSceneButtonAbTest::SELECTION_SCENE_BUTTONS_STYLE);
  gameObject()->SetActive(_fetchedValue != SelectionSceneButtonAbTest::NEW_MINIMAL);
}

}  // namespace game::DarazerIzod::Scripts

namespace game {

void AdButton::Awake() {
  CategorySelectionHandler::OnHidden.Add(this, [this] { Setup(); });
}

void AdButton::Setup() {
  gameObject()->SetActive(_gameType == CategorySelectionHandler::GetSelectedGameType() && showOnAndroid);
}

void ScrollByButton::ScrollUp() {
  // The normalised position runs from 0 to 1: at 0.9 a step of 0.3 would give 1.2 and is held at
  // 1.
  if (scrollRect) ScrollTo(std::clamp(scrollRect->verticalNormalizedPosition() + scrollAmount, 0.0f, 1.0f));
}

void ScrollByButton::ScrollDown() {
  if (scrollRect) ScrollTo(std::clamp(scrollRect->verticalNormalizedPosition() - scrollAmount, 0.0f, 1.0f));
}

void ScrollByButton::ScrollTo(float target) {
  // Two routines would fight over the position, so the earlier one stops and the new one starts
  // from where it got to.
  if (running_) StopCoroutine(running_);
  running_ = StartCoroutine(ScrollRoutine(target));
}

engine::Routine ScrollByButton::ScrollRoutine(float target) {
  float from = scrollRect->verticalNormalizedPosition();
  float elapsed = 0;
  // The cubic below starts and ends slowly: at a quarter of the time, u = 0.25 gives about 0.156,
  // so a move from 0.2 to 0.6 stands near 0.26. A duration of zero skips the loop, and with it the
  // division, and jumps to the target.
  while (elapsed < duration) {
    elapsed += static_cast<float>(engine::Time::deltaTime());
    float u = std::min(1.0f, elapsed / duration);
    if (scrollRect) scrollRect->set_verticalNormalizedPosition(from + (target - from) * (3 * u * u - 2 * u * u * u));
    co_await engine::WaitForSeconds(0);
  }
  if (scrollRect) scrollRect->set_verticalNormalizedPosition(target);
}

void ScrollViewAnimator::Start() {
  // A skipped swing still calls Finish; otherwise the pop-up would not be triggered and the
  // blocker would keep taking touches.
  if (_animationShown || !_scrollView || !_tweenTarget) {
    Finish();
    return;
  }
  engine::tween::AnchorPosX(_scrollView.get(), _tweenTarget->anchoredPosition().x, 1.0f)
      .SetDelay(2.0f)
      .SetLoops(2, engine::LoopType::Yoyo)
      .SetEase(engine::Ease::InOutCubic)
      .OnComplete([this] {
        _animationShown = true;
        Finish();
      });
}

void ScrollViewAnimator::Finish() {
  OnAnimationComplete.Invoke();
  if (_inputBlocker) _inputBlocker->SetActive(false);
}

}  // namespace game
