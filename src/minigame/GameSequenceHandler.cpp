/*
 * Steps through the mini-games that are children of the sequence object. Awake works out where
 * they begin, Start requests the victory effect and loads the first game, and each game's
 * completion event calls back into LoadMiniGame. The index moves on as soon as a game is loaded,
 * so during play it already names the next one. _isGameLoading is set from a request until the
 * next game is up, so a skip and a completion cannot start two changes at once. When the index
 * runs past the last game, a separate task records the end and fires OnSequenceComplete.
 */
#include "minigame/GameSequenceHandler.h"

#include "minigame/MiniGameAudioHandler.h"
#include "minigame/ShellHooks.h"
#include "common/LabelAssetsHelper.h"
#include "services/core/PluginManager.h"
#include "services/analytics/AnalyticsHandler.h"
#include "services/audio/AudioHandler.h"
#include "services/rate_us/NativeRateUsHandler.h"
#include "engine/render/camera.h"

namespace game::MavoBase::Core::Scripts {

namespace {
// Runs on after the sequence scene has gone: it holds only copies.
engine::Task<> EndOfSequence(float startTime, std::string sequenceName) {
  // Counted and saved before the wait below, so quitting while the rating pop-up is open does not
  // lose it.
  engine::PlayerPrefs::SetInt("TotalGameSequenceCompleted", engine::PlayerPrefs::GetInt("TotalGameSequenceCompleted", 0) + 1);
  engine::PlayerPrefs::Save();
  engine::log::Info("Sequence Over");
  AnalyticsHandler::LogEvent(
      "game_sequence_completed",
      {engine::sdk::Parameter("time_taken", AnalyticsHandler::GetTimeGroups(static_cast<float>(engine::Time::time()) - startTime)),
       engine::sdk::Parameter("sequence_name", AnalyticsHandler::RemoveTemplateAndCloneText(sequenceName))});
  Mavo::RateUs::NativeRateUsHandler::ShowNativeRateUs();
  // The star-rating pop-up, when open, holds the next-games menu back.
  co_await engine::WaitUntil([] { return !ShellHooks::IsShowingRateUsPopUp(); });
  GameSequenceHandler::OnSequenceComplete.Invoke();
}
}  // namespace

int GameSequenceHandler::VictoryTrigger() {
  static const int hash = engine::Animator::StringToHash("victory");
  return hash;
}

bool GameSequenceHandler::InTestScene() {
  engine::Scene* active = engine::SceneManager::GetActiveScene();
  return active && active->name() == "TestScene";
}

void GameSequenceHandler::Awake() {
  if (!instance_) instance_ = this;
  if (_bgMusic)
    if (auto* audio = AudioHandler::Instance()) audio->ChangeBgMusic(_bgMusic.get());
  transform()->set_position({0, 0, 0});
  // With 5 children and 3 templates the first mini-game is child 2. The max keeps the start at 0
  // when there are fewer children than templates.
  _miniGameStartIndex = _currentMiniGameIndex = std::max(0, transform()->childCount() - miniGameCount());
  _sequenceStartTime = static_cast<float>(engine::Time::time());
  skipToken_ = ShellHooks::OnMiniGameSkip.Add(this, [this] { SkipCurrentGame(); });
  objectPool = engine::GameObject::Create("SequenceObjectPool")->AddComponent<SequenceObjectPool>();
}

// The skip callback holds a plain this, so it must come off before the object goes.
void GameSequenceHandler::OnDestroy() { ShellHooks::OnMiniGameSkip.Remove(skipToken_); }

void GameSequenceHandler::Start() { StartCoroutine(StartRoutine()); }

engine::Routine GameSequenceHandler::StartRoutine() {
  LabelAssetsHelper* helper = LabelAssetsHelper::Instance();
  co_await LabelAssetsHelper::WaitForInit();
  // The effect may arrive after this object has been destroyed, so the callback holds a Ref and
  // tests it before storing the animator.
  engine::Ref<GameSequenceHandler> self(this);
  helper->LoadAsset<engine::Prefab>(_victoryTemplateName, [self](engine::Prefab* prefab) {
    engine::Camera* camera = engine::Camera::main();
    if (!self || !prefab || !camera) return;
    if (engine::GameObject* effect = engine::Instantiate(*prefab, camera->transform(), true))
      self->_victoryAnimator = effect->GetComponentInChildren<engine::Animator>();
  });
  // Does not wait for the effect: until that arrives _victoryAnimator is empty and PlayVictory
  // does nothing.
  LoadMiniGame();
}

void GameSequenceHandler::SkipCurrentGame() {
  if (_isGameLoading) {
    engine::log::Info("Next Game is already loading");
    return;
  }
  LoadMiniGame();
}

void GameSequenceHandler::PlayVictory() {
  if (_victoryAnimator) _victoryAnimator->SetTrigger(VictoryTrigger());
}

void GameSequenceHandler::PlayConfettiEffect() {
  if (!_victoryAnimator) return;
  PlayVictory();
  if (auto* p = PluginManager::Instance()) p->PlaySound(_victorySoundClip.get());
}

void GameSequenceHandler::LoadMiniGame() {
  if (_isGameLoading) {
    engine::log::Info("Next Game is already loading");
    return;
  }
  _isGameLoading = true;
  // The opening game goes straight in, with no victory pause, transition or interstitial, because
  // no game comes before it.
  if (_currentMiniGameIndex == _miniGameStartIndex && _firstLoad) {
    _firstLoad = false;
    LoadCurrentGame();
    return;
  }
  _firstLoad = false;
  if (!gameObject()->activeInHierarchy()) {
    engine::log::Warning("GameSequenceHandler is inactive, cannot start coroutine");
    // No coroutine will run to clear the flag, so it is dropped here; otherwise every later
    // request would be refused.
    _isGameLoading = false;
    return;
  }
  StartCoroutine(NextGameRoutine());
  if (_randomizeGameplay) return;
  if (!_miniGameTemplates) {
    engine::log::Error("GameSequenceHandler: the mini-game template list is missing");
    return;
  }
  int n = miniGameCount();
  // With games at children 2 to 4, the index is 5 once the last one has loaded. The signal
  // therefore goes out on the request that follows that game, not when it appears. A sequence of
  // one game does not send it.
  if (n >= 2 && _currentMiniGameIndex >= _miniGameStartIndex + n) OnLastMiniGameLoaded.Invoke();
}

void GameSequenceHandler::LoadCurrentGame() {
  engine::Transform* child = _currentMiniGameIndex >= 0 && _currentMiniGameIndex < transform()->childCount()
                                 ? transform()->GetChild(_currentMiniGameIndex)
                                 : nullptr;
  MiniGame* game = child ? child->GetComponent<MiniGame>() : nullptr;
  if (!game) {
    engine::log::Error(engine::Format("MiniGame component missing at index: {0}", _currentMiniGameIndex));
    return;
  }
  _currentGame = game;
  child->gameObject()->SetActive(true);
  child->set_position({0, 0, 0});
  child->set_localScale({1, 1, 1});
  child->set_rotation(engine::Quat::identity());
  auto listener = engine::Delegate<void()>::Bind(this, &GameSequenceHandler::LoadMiniGame);
  // A game can be loaded again by random play or a jump, so the listener is removed first to keep
  // copies from piling up.
  game->onGameComplete.RemoveListener(listener);
  game->onGameComplete.AddListener(listener);
  if (!_currentGame) {
    engine::log::Error("LoadCurrentGame: _currentGame is NULL after setup");
    return;
  }
  // Cleared before InitGame, so a completion or skip raised from inside it is let through.
  _isGameLoading = false;
  // Kept for NextGameRoutine, which reads it when this game is over.
  _toShowConfetti = _currentGame->playConfettiOnEnd;
  if (!InTestScene()) ShellHooks::CallHideTransition();
  _currentGame->InitGame();
  int n = miniGameCount();
  if (_randomizeGameplay) {
    // One mini-game alone has nothing else to draw: it plays again.
    if (n < 2) return;
    // Draws until the number differs from the game just started, so no game follows itself. With a
    // single game this loop could not end, hence the return above.
    int last = _currentMiniGameIndex;
    while (_currentMiniGameIndex == last) _currentMiniGameIndex = engine::Random::Range(_miniGameStartIndex, _miniGameStartIndex + n);
  } else {
    // From here the index means the next game. After the last of games 2 to 4 it becomes 5, which
    // NextGameRoutine takes as the end.
    ++_currentMiniGameIndex;
  }
}

engine::Routine GameSequenceHandler::NextGameRoutine() {
  // The waits add up to 5 seconds, and skips during them are refused because _isGameLoading is
  // still set.
  if (_toShowConfetti) {
    PlayVictory();
    if (auto* p = PluginManager::Instance()) p->PlaySound(_victorySoundClip.get());
    co_await engine::WaitForSeconds(2.0f);
    co_await engine::WaitForSeconds(2.0f);
    co_await engine::WaitForSeconds(0.5f);
    co_await engine::WaitForSeconds(0.5f);
  }
  if (!_miniGameTemplates) {
    engine::log::Error("GameSequenceHandler: the mini-game template list is missing");
    co_return;
  }
  // With a start of 2 and 3 games, indexes 2 to 4 load another game and 5 ends the sequence.
  // Random play does not reach the end branch.
  if (_currentMiniGameIndex < _miniGameStartIndex + miniGameCount() || _randomizeGameplay) {
    if (!_currentGame) {
      engine::log::Error("HandleNextMiniGameLoading: _currentGame is NULL");
      co_return;
    }
    if (!InTestScene()) ShellHooks::CallShowTransition(_currentGame->nextGameTransitionType);
    // The finished game stays active for this half second while the transition comes in.
    co_await engine::WaitForSeconds(0.5f);
    if (!_randomizeGameplay) ShellHooks::CallShowInterstitialAd();
    if (MiniGame* finished = _currentGame.get()) {
      finished->onGameUnload.Invoke();
      // The unload listeners may have destroyed the game, so the Ref is tested again.
      if (_currentGame) _currentGame->gameObject()->SetActive(false);
    }
    // Must come before LoadCurrentGame, or it would also cut off sounds the new game starts in
    // InitGame.
    MiniGameAudioHandler::StopAll();
    LoadCurrentGame();
  } else {
    // _isGameLoading stays set, so a later completion or skip cannot run the ending twice.
    EndOfSequence(_sequenceStartTime, gameObject()->name());
  }
}

}  // namespace game::MavoBase::Core::Scripts
