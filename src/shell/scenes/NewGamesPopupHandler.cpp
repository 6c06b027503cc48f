/*
 * Pops a carousel of featured games over the selection grid once the grid's intro animation
 * reports its end. ShowNewGamesPopup checks the run flag and the stored count, then starts a
 * coroutine that turns the banners every five seconds. Arrows, swipes and that coroutine change
 * _currentBannerIndex and call SetUpBanner, which redraws from it. _newGames and _gameBannerData
 * share the index, so entry i of both must describe the same game.
 */
#include "shell/scenes/NewGamesPopupHandler.h"

#include "shell/scenes/GameDataManager.h"
#include "shell/scenes/SelectionSceneButtons.h"
#include "services/localization/LocalizationManager.h"
#include "services/core/PluginManager.h"
#include "shell/navigation/SystemBackNavigator.h"
#include "engine/input/input.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui_tween.h"

namespace game::DarazerIzod::Scripts {

namespace {
// The flag is static and outlives the scene, so it is cleared at program load to allow one showing
// per run.
const bool kReset = engine::RegisterProgramLoad([] { NewGamesPopupHandler::_popupShown = false; });
}

void NewGamesPopupHandler::Start() {
  (void)kReset;
  // The grid's intro swing ends (at once on later visits): the pop-up comes up over it.
  swingToken_ = ScrollViewAnimator::OnAnimationComplete.Add(this, [this] { ShowNewGamesPopup(); });
  // CanShowPopUp accepts stored counts up to 2: a stored 2 still shows the pop-up and saves 3,
  // which blocks the next run.
  _totalTimesShown = engine::PlayerPrefs::GetInt(TOTAL_TIMES_SHOWN_KEY, 0);
  FetchPlayNow();
  if (_panel) _panel->gameObject()->SetActive(false);
  if (_popup) _popup->transform()->set_localScale({0, 0, 0});
}

void NewGamesPopupHandler::OnDestroy() { ScrollViewAnimator::OnAnimationComplete.Remove(swingToken_); }

// The field keeps its default until the lookup finishes. SetUpBanner copies it each time, so a
// late translation appears at the next banner change.
engine::Task<> NewGamesPopupHandler::FetchPlayNow() {
  co_await engine::OwnedBy{this};
  _playNowString = co_await MavoPlugin::Modules::Localization::LocalizationManager::GetLocalizedText("play-now", "Play Now");
}

void NewGamesPopupHandler::ShowNewGamesPopup() {
  if (!CanShowPopUp()) return;
  SystemBackNavigator::RegisterABackAction(engine::Action::Bind(this, &NewGamesPopupHandler::OnSystemBackPressed));
  if (_panel) {
    _panel->gameObject()->SetActive(true);
    engine::tween::Fade(_panel.get(), 0.8f, 0.5f);
  }
  if (_popup) engine::tween::Scale(_popup->transform(), 1.0f, 0.4f).SetEase(engine::Ease::OutBack);
  if (_cancelButton && !cancelWired_) {
    cancelWired_ = true;
    _cancelButton->onClick.AddListener(this, [this] { HideNewGamesPopup(); });
  }
  _autoScroll = true;
  SetUpBanner();
  scroll_ = StartCoroutine(AutoScroll());
  _popupShown = true;
  engine::PlayerPrefs::SetInt(TOTAL_TIMES_SHOWN_KEY, _totalTimesShown + 1);
  engine::PlayerPrefs::Save();
}

void NewGamesPopupHandler::SetUpBanner() {
  // Listeners are cleared first because this runs at each banner change; otherwise one tap would
  // load the game several times.
  if (_actionButton) _actionButton->onClick.RemoveAllListeners();
  for (size_t i = 0; i < _gameBannerData.size(); ++i) {
    bool shown = static_cast<int>(i) == _currentBannerIndex;
    if (auto* b = _gameBannerData[i].Banner.get()) b->SetActive(shown);
    if (auto* d = _gameBannerData[i].ScrollDot.get()) d->SetActive(shown);
  }
  if (_actionBtnText) _actionBtnText->text = _playNowString;
  if (_actionButton)
    _actionButton->onClick.AddListener(this, [this] {
      engine::tween::Scale(_actionButton->transform(), 1.1f, 0.1f).SetLoops(2, engine::LoopType::Yoyo);
      if (auto* plugin = PluginManager::Instance()) plugin->PlaySound(CommonSound::ButtonClick);
      LoadGame();
    });
}

void NewGamesPopupHandler::LoadGame() {
  if (_currentBannerIndex < 0 || _currentBannerIndex >= static_cast<int>(_newGames.size()) ||
      !_newGames[_currentBannerIndex]) {
    engine::log::Error(engine::Format("NewGamesPopupHandler: no game behind banner {0}", _currentBannerIndex));
    return;
  }
  GameDataManager::LoadGame(_newGames[_currentBannerIndex].get(), true);
}

engine::Routine NewGamesPopupHandler::AutoScroll() {
  while (_autoScroll) {
    co_await engine::WaitForSeconds(5.0f);
    IncrementCurrentBannerIndex();
  }
}

void NewGamesPopupHandler::IncrementCurrentBannerIndex() {
  int n = static_cast<int>(_gameBannerData.size());
  if (n == 0) return;
  _currentBannerIndex = (_currentBannerIndex + 1) % n;
  SetUpBanner();
}

void NewGamesPopupHandler::DecrementCurrentBannerIndex() {
  int n = static_cast<int>(_gameBannerData.size());
  if (n == 0) return;
  // Adding n keeps the remainder from going negative: with three banners, index 0 gives (0 - 1 +
  // 3) % 3 = 2, the last one.
  _currentBannerIndex = (_currentBannerIndex - 1 + n) % n;
  SetUpBanner();
}

void NewGamesPopupHandler::OnPointerDown() {
  // The coroutine is stopped so the banner cannot turn under a held finger; OnPointerUp starts it
  // again.
  if (scroll_.IsRunning()) StopCoroutine(scroll_);
  _autoScroll = false;
  _pointerDownTime = static_cast<float>(engine::Time::time());
  engine::Vector3 p = engine::Input::mousePosition();
  _pointerDownPosition = {p.x, p.y};
}

void NewGamesPopupHandler::OnPointerUp() {
  _autoScroll = true;
  engine::Vector3 p = engine::Input::mousePosition();
  _pointerUpPosition = {p.x, p.y};
  float held = static_cast<float>(engine::Time::time()) - _pointerDownTime;
  float dx = _pointerUpPosition.x - _pointerDownPosition.x;
  int n = static_cast<int>(_gameBannerData.size());
  // A swipe lasts at most half a second and travels over 200 units: from x 500 to 250, dx is -250
  // and the next banner comes; a move to 350 turns nothing.
  if (held <= 0.5f && n > 0) {
    if (dx > 200) _currentBannerIndex = (_currentBannerIndex - 1 + n) % n;
    else if (dx < -200) _currentBannerIndex = (_currentBannerIndex + 1) % n;
  }
  SetUpBanner();
  // Restarting gives the banner now shown a full five seconds, and stopping first leaves one
  // coroutine at work.
  if (scroll_.IsRunning()) StopCoroutine(scroll_);
  scroll_ = StartCoroutine(AutoScroll());
}

void NewGamesPopupHandler::HideNewGamesPopup() {
  if (auto* plugin = PluginManager::Instance()) plugin->PlaySound(CommonSound::ButtonClick);
  if (_panel) _panel->gameObject()->SetActive(false);
  SystemBackNavigator::DeregisterBackAction(engine::Action::Bind(this, &NewGamesPopupHandler::OnSystemBackPressed));
}

void NewGamesPopupHandler::OnSystemBackPressed() { HideNewGamesPopup(); }

}  // namespace game::DarazerIzod::Scripts
