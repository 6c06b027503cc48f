/*
 * Runs the frame around a 2D game, from loading its sequence scene to leaving for the selection
 * scene. Start reads the game that GameDataManager::LoadGame stored, loads the scene of that name
 * on top of this one and notes the time. The back button and the system back action both end in
 * OnBackButtonClicked, which silences the game, reports the time spent and starts the switch. The
 * skip button only raises a signal for the running sequence.
 */
#include "shell/scenes/GameSceneManager.h"

#include "shell/scenes/GameDataManager.h"
#include "shell/popups/RateUsPopUp.h"
#include "minigame/GameSequenceHandler.h"
#include "minigame/MiniGameAudioHandler.h"
#include "services/core/Log.h"
#include "services/core/PluginManager.h"
#include "shell/navigation/ScenesSwitcher.h"
#include "shell/navigation/SystemBackNavigator.h"
#include "services/analytics/AnalyticsHandler.h"
#include "services/audio/AudioHandler.h"

namespace game::DarazerIzod::Scripts {

using MavoBase::Core::Scripts::GameSequenceHandler;

void GameSceneManager::Start() {
  SystemBackNavigator::RegisterABackAction(engine::Action::Bind(this, &GameSceneManager::OnSystemBackPressed));
  // Once the last mini-game is loaded the back button disappears. The token is kept because
  // OnDestroy needs it to take this listener off the static signal, which outlives the scene.
  lastLoadedToken_ = GameSequenceHandler::OnLastMiniGameLoaded.Add(this, [this] { HideBackButton(); });
  if (_backButton) _backButton->onClick.AddListener(this, [this] { OnBackButtonClicked(); });
  if (_skipMiniGameBtn) _skipMiniGameBtn->onClick.AddListener(this, [] { OnMiniGameSkip.Invoke(); });
  GameData* selected = GameDataManager::SelectedGame();
  // Must be set before LoadSequence, which takes the scene name from this field; the time report
  // on leaving uses it as well.
  _sequenceName = selected ? selected->Name : "";
  Log::ToConsole("Loading Additive Scene: " + _sequenceName);
  if (selected)
    LoadSequence();
  else
    engine::log::Error("GameScene: no game was chosen; nothing to load");
  _startTime = static_cast<float>(engine::Time::time());
  // The selection scene offers the star rating once this passes 2.
  ++CookingScripts::PopUps::RateUsPopUp::RateUsCounter;
  if (_backButton)
    if (auto* rt = _backButton->GetComponent<engine::RectTransform>()) {
      // Repeats the position and size given by BuildGameScene, so the button has them whatever the
      // scene data says.
      rt->set_anchoredPosition({20, -95});
      rt->set_sizeDelta({60, 60});
    }
}

void GameSceneManager::OnDestroy() { GameSequenceHandler::OnLastMiniGameLoaded.Remove(lastLoadedToken_); }

void GameSceneManager::LoadSequence() {
  // Additive loading keeps this scene, with its buttons and next-games menu, alive beside the
  // sequence.
  ScenesSwitcher::Instance()->SwitchScene(_sequenceName, engine::LoadSceneMode::Additive, false);
}

void GameSceneManager::HideBackButton() {
  Log::ToConsole("Hide Game called");
  if (_backButton) _backButton->gameObject()->SetActive(false);
}

void GameSceneManager::OnSystemBackPressed() { OnBackButtonClicked(); }

void GameSceneManager::OnBackButtonClicked() {
  // Listeners hear of the back press while the game's sounds are still playing and before any
  // event is logged.
  BackButtonClicked.Invoke();
  if (auto* audio = AudioHandler::Instance())
    if (auto* effects = audio->soundsAudioSource()) effects->Stop();
  // The game's sounds are stopped before the click and the default music are started below.
  MavoBase::Core::Scripts::MiniGameAudioHandler::StopAll();
  if (auto* plugin = PluginManager::Instance()) {
    plugin->PlaySound(CommonSound::ButtonClick);
    plugin->PlayDefaultBgMusic();
  }
  LogBackButtonEvent();
  StartCoroutine(BackRoutine());
}

engine::Routine GameSceneManager::BackRoutine() {
  co_await engine::WaitForSeconds(0);
  ScenesSwitcher::Instance()->SwitchScene("SelectionScene", engine::LoadSceneMode::Single, true);
}

void GameSceneManager::LogBackButtonEvent() {
  AnalyticsHandler::LogEvent("back_button", {engine::sdk::Parameter("from_screen", "game_screen")});
  // Seconds since Start: entering at 12 and leaving at 75 gives 63. GetTimeGroups turns that into
  // the parameter's name, and the game's name is its value.
  float spent = static_cast<float>(engine::Time::time()) - _startTime;
  AnalyticsHandler::LogEvent("time_spent", {engine::sdk::Parameter(AnalyticsHandler::GetTimeGroups(spent),
                                                                   AnalyticsHandler::RemoveTemplateAndCloneText(_sequenceName))});
}

}  // namespace game::DarazerIzod::Scripts
