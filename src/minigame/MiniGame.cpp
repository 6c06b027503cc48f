/*
 * Carries a mini-game from start to end through events: InitGame fires onGameInit, and EndGame
 * fires onGameComplete, where the sequence listens to load the next game, then logs the time
 * played. The sequence is looked up among the parents, and without one only the jump to another
 * step is refused.
 */
#include "minigame/MiniGame.h"

#include "common/extensions/BehaviourExtensions.h"
#include "minigame/GameSequenceHandler.h"
#include "services/core/PluginManager.h"
#include "services/analytics/AnalyticsHandler.h"

namespace game::MavoBase::Core::Scripts {

MiniGame::MiniGame() {
  // EndGame is overloaded, so the cast picks the version without a delay.
  RegisterMessage("EndGame", static_cast<void (MiniGame::*)()>(&MiniGame::EndGame));
  RegisterMessage("LoadGameOnStepSelection", &MiniGame::LoadGameOnStepSelection);
}

void MiniGame::Awake() {
  gameSequenceHandler = GetComponentInParent<GameSequenceHandler>();
  // The clock starts here and not in InitGame, so the logged time counts from Awake.
  miniGameStartTime = static_cast<float>(engine::Time::time());
  ShellHooks::CallShowBannerAd(showBannerAd);
}

void MiniGame::InitGame() { onGameInit.Invoke(); }

void MiniGame::EndGame() {
  engine::log::Info("Game Ended: " + gameObject()->name());
  // Read before the listeners run: the sequence may unload this game in them.
  float played = static_cast<float>(engine::Time::time()) - miniGameStartTime;
  std::string name = AnalyticsHandler::RemoveTemplateAndCloneText(gameObject()->name());
  onGameComplete.Invoke();
  AnalyticsHandler::LogEvent("mini_game_completed", {engine::sdk::Parameter("time_taken", GetTimeGroups(played)),
                                                     engine::sdk::Parameter("mini_game_name", name)});
}

void MiniGame::EndGame(float delay) {
  Library::Extensions::BehaviourExtensions::Invoke(this, [this] { EndGame(); }, delay);
}

void MiniGame::LoadGameOnStepSelection(int index) {
  GameSequenceHandler* h = gameSequenceHandler.get();
  if (!h) {
    engine::log::Error("LoadGameOnStepSelection: " + gameObject()->name() + " is not in a sequence");
    return;
  }
  // The index is a child index, not a position in the template list: with a start of 2 and 3
  // games, 2 to 4 are accepted.
  if (index < h->_miniGameStartIndex || index >= h->_miniGameStartIndex + h->miniGameCount()) {
    engine::log::Error(engine::Format("LoadGameOnStepSelection: {0} is no mini-game of the sequence", index));
    return;
  }
  // Set first, because LoadMiniGame takes the game to load from this field.
  h->_currentMiniGameIndex = index;
  h->LoadMiniGame();
}

void MiniGame::PlaySound(engine::AudioClip* clip) {
  if (auto* p = PluginManager::Instance()) p->PlaySound(clip);
}

void MiniGame::PlayBgSound(engine::AudioClip* clip) {
  if (auto* p = PluginManager::Instance()) p->ChangeBgSound(clip);
}

// The first match wins and the bounds are exclusive, so 4.9 gives "0-5 seconds" and 5.0 already
// gives "6-10 seconds".
std::string MiniGame::GetTimeGroups(float s) {
  if (s < 5) return "0-5 seconds";
  if (s < 10) return "6-10 seconds";
  if (s < 15) return "11-15 seconds";
  if (s < 20) return "16-20 seconds";
  if (s < 25) return "21-25 seconds";
  if (s < 30) return "26-30 seconds";
  if (s < 35) return "31-35 seconds";
  if (s < 40) return "36-40 seconds";
  if (s < 45) return "41-45 seconds";
  if (s < 60) return "46-60 seconds";
  return "1+ minute";
}

}  // namespace game::MavoBase::Core::Scripts
