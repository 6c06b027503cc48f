/*
 * Offers the next games when a sequence completes. Start picks the records and hides the panel and
 * buttons; Show, run by the completion event, reveals them and starts the autoplay timer. A tap on
 * a game, the autoplay button and the timer's end go through OnButtonClick, which stores the index
 * and has LoadGame start the record at that place. _nextGameButtons and _nextGameData are matched
 * by position.
 */
#include "shell/scenes/NextGamesMenu.h"

#include <algorithm>

#include "shell/scenes/GameDataManager.h"
#include "shell/scenes/GameSceneManager.h"
#include "shell/popups/Outlinker.h"
#include "common/extensions/CollectionsExtension.h"
#include "minigame/GameSequenceHandler.h"
#include "services/core/PluginManager.h"
#include "engine/ui/ui_tween.h"

namespace game::DarazerIzod::Scripts {

using MavoBase::Core::Scripts::GameSequenceHandler;

void NextGamesMenu::Start() {
  if (_backButton)
    if (auto* rt = _backButton->GetComponent<engine::RectTransform>()) {
      rt->set_anchoredPosition({20, -95});
      rt->set_sizeDelta({60, 60});
    }
  showToken_ = GameSequenceHandler::OnSequenceComplete.Add(this, [this] { Show(); });
  if (_panel) _panel->gameObject()->SetActive(false);
  for (auto& b : _nextGameButtons)
    if (b) b->transform()->set_localScale({0, 0, 0});
  _nextGameData.clear();
  for (GameData* g : GetNextGameData()) _nextGameData.emplace_back(g);
}

void NextGamesMenu::OnDestroy() {
  GameSequenceHandler::OnSequenceComplete.Remove(showToken_);
  GameSceneManager::BackButtonClicked.Remove(pauseToken_);
}

// The played game is found in the catalogue by name and takes slot 0; with no selection or no
// match, that slot is drawn at random like the others.
std::vector<GameData*> NextGamesMenu::GetNextGameData() {
  auto& all = GameDataManager::AllData();
  std::vector<GameData*> picks;
  if (GameData* selected = GameDataManager::SelectedGame())
    for (GameData* g : all)
      if (g->Name == selected->Name) {
        picks.push_back(g);
        break;
      }
  size_t distinct = all.size();
  // The draws stop once three are found or the catalogue has no more to give.
  while (picks.size() < 3 && picks.size() < distinct) {
    // Draws repeat until they hit a record not yet picked. The loop ends because its limit is the
    // catalogue size, which relies on AllData holding no record twice: with two games it stops at
    // two picks.
    GameData* g = Library::Extensions::CollectionsExtension::GetRandomElement(all);
    if (std::find(picks.begin(), picks.end(), g) == picks.end()) picks.push_back(g);
  }
  if (picks.size() < 3) engine::log::Warning(engine::Format("NextGamesMenu: only {0} games to offer", picks.size()));
  return picks;
}

void NextGamesMenu::Show() {
  if (_panel) {
    _panel->gameObject()->SetActive(true);
    engine::tween::Fade(_panel.get(), 0.8f, 0.5f);
  }
  for (size_t i = 0; i < _nextGameButtons.size(); ++i) {
    engine::Button* button = _nextGameButtons[i].get();
    if (!button) continue;
    if (i >= _nextGameData.size() || !_nextGameData[i]) {
      button->gameObject()->SetActive(false);
      continue;
    }
    engine::tween::Scale(button->transform(), 1.0f, 0.2f).SetEase(engine::Ease::OutBack).SetDelay(0.1f * static_cast<float>(i));
    // A preview video player among the children stays hidden here.
    if (engine::Transform* video = button->transform()->Find("VideoPlayer")) video->gameObject()->SetActive(false);
    if (auto* image = button->GetComponent<engine::Image>()) image->sprite = _nextGameData[i]->Icon;
    int index = static_cast<int>(i);
    button->onClick.AddListener(this, [this, index] { OnButtonClick(index); });
  }
  if (_autoPlayTimer) {
    _autoPlayTimer->set_fillAmount(0);
    // With the delay, the timer fires about 7.25 s after Show. The callback holds a Ref and tests
    // it, because the menu may be destroyed before then.
    timer_ = engine::tween::FillAmount(_autoPlayTimer.get(), 1.0f, 7.0f)
                 .SetEase(engine::Ease::Linear)
                 .SetDelay(0.25f)
                 .OnComplete([self = engine::Ref<NextGamesMenu>(this)] {
                   if (self) self->OnButtonClick(2);
                 });
  }
  if (_autoPlayButton) _autoPlayButton->onClick.AddListener(this, [this] { OnButtonClick(2); });
  if (_rateUsButton) {
    // The count must exceed 3, so the fourth finished sequence is the first to show the button; a
    // "Rated" key hides it whatever its value.
    bool show = !engine::PlayerPrefs::HasKey("Rated") && engine::PlayerPrefs::GetInt("TotalGameSequenceCompleted", 0) > 3;
    _rateUsButton->gameObject()->SetActive(show);
    if (show) _rateUsButton->onClick.AddListener(this, [] { OnRateUsButtonClicked(); });
  }
  pauseToken_ = GameSceneManager::BackButtonClicked.Add(this, [this] { PauseTimer(); });
}

void NextGamesMenu::PauseTimer() { timer_.Pause(); }

void NextGamesMenu::OnButtonClick(int index) {
  if (auto* plugin = PluginManager::Instance()) plugin->PlaySound(CommonSound::ButtonClick);
  // Stops the countdown so that its end cannot replace the child's choice with index 2.
  timer_.Pause();
  _nextGameIndex = index;
  LoadGame();
}

void NextGamesMenu::LoadGame() {
  // Index 2 has no record when fewer than three games were found; the call then logs an error and
  // the menu stays.
  if (_nextGameIndex < 0 || _nextGameIndex >= static_cast<int>(_nextGameData.size()) || !_nextGameData[_nextGameIndex]) {
    engine::log::Error(engine::Format("NextGamesMenu: no game behind button {0}", _nextGameIndex));
    return;
  }
  GameDataManager::LoadGame(_nextGameData[_nextGameIndex].get(), false);
}

void NextGamesMenu::OnRateUsButtonClicked() {
  if (auto* plugin = PluginManager::Instance()) plugin->PlaySound(CommonSound::ButtonClick);
  DarazerIzod_::Scripts::Outlinker::OpenRateUsInStore(false);
}

}  // namespace game::DarazerIzod::Scripts
