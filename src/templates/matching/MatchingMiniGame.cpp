/*
 * Runs the round: collects the boxes, starts the picture loader, reveals the boxes once they are
 * filled and counts the matches that MatchingGameBox reports. Awake must finish first, since it
 * hides the sprite groups and builds the column lists and references that the later steps read.
 * The reveal is triggered either by the MiniGame's onGameInit or, when the object has no MiniGame,
 * by StartRoutine itself. Both ways wait for AllDataLoaded.
 */
#include "templates/matching/MatchingMiniGame.h"

#include "common/extensions/BehaviourExtensions.h"
#include "minigame/MiniGame.h"
#include "templates/matching/MatchingGameBox.h"
#include "templates/matching/MatchingGameTypeLoader.h"
#include "engine/core/log.h"

namespace game::MavoBase::GameTemplates::Matching::Scripts {

namespace Ext = Library::Extensions::BehaviourExtensions;
using MavoBase::GameUtils::Scripts::SpriteRendererGroup;

void MatchingMiniGame::Awake() {
  SingletonBehaviour::Awake();
  TotalNumberOfPairs = static_cast<int>(leftColumnTransforms.size());
  correctPairMatchedEvent.AddListener(this, [] { engine::log::Info("Pair matched"); });
  allPairsMatchedEvent.AddListener(this, [] { engine::log::Info("All pairs matched"); });
  _spriteRendererGroups.clear();
  for (auto* g : GetComponentsInChildren<SpriteRendererGroup>(true)) {
    _spriteRendererGroups.emplace_back(g);
    // Hidden from the start, so that empty boxes are not seen while the pictures load; OnGameInit
    // fades them in.
    g->set_Alpha(0);
  }
  _audioSource = gameObject()->AddComponent<engine::AudioSource>();
  _gameTypeLoader = GetComponent<MatchingGameTypeLoader>();
  InitializeColumns();
  HookMiniGame();
}

void MatchingMiniGame::InitializeColumns() {
  LeftColumnBoxes.clear();
  RightColumnBoxes.clear();
  for (size_t i = 0; i < leftColumnTransforms.size(); ++i) {
    auto* left = leftColumnTransforms[i].get();
    auto* right = i < rightColumnTransforms.size() ? rightColumnTransforms[i].get() : nullptr;
    // A missing object or component still adds a null entry, so index i means the same row in both
    // lists.
    LeftColumnBoxes.emplace_back(left ? left->GetComponent<MatchingGameBox>() : nullptr);
    RightColumnBoxes.emplace_back(right ? right->GetComponent<MatchingGameBox>() : nullptr);
  }
}

void MatchingMiniGame::Start() { StartCoroutine(StartRoutine()); }

engine::Routine MatchingMiniGame::StartRoutine() {
  // Loading starts in either case and runs alongside this routine; the next line only decides who
  // triggers the reveal.
  if (auto* loader = _gameTypeLoader.get()) StartCoroutine(loader->InitializeColumnContents());
  if (_miniGame) co_return;
  co_await engine::WaitUntil([this] { return AllDataLoaded; });
  OnGameInit();
}

// The sequence starts a mini-game in the frame it activates it, before any Start: the hooks
// on its MiniGame go in at wake so that its start is not missed.
void MatchingMiniGame::HookMiniGame() {
  auto* miniGame = GetComponent<MavoBase::Core::Scripts::MiniGame>();
  _miniGame = miniGame;
  if (!miniGame) return;
  miniGame->onGameInit.AddListener(this, [this] {
    // The init event can arrive before the pictures are loaded, so the reveal waits for the flag.
    Ext::WaitUntilAndInvoke(this, [this] { return AllDataLoaded; }, [this] { OnGameInit(); });
  });
  allPairsMatchedEvent.AddListener(this, [this] {
    if (auto* g = _miniGame.get()) g->EndGame(1);
  });
}

void MatchingMiniGame::OnGameInit() {
  Ext::Invoke(this, [this] {
    for (auto& g : _spriteRendererGroups)
      if (g) g->FadeIn(1);
  }, 1);
}

void MatchingMiniGame::OnCorrectPairMatched() {
  ++_numberOfPairsMatched;
  correctPairMatchedEvent.Invoke();
  engine::AudioClip* clip = correctPairMatchedClip.get();
  // With 4 pairs, the fourth match raises both events, and its all-pairs clip replaces the
  // single-pair clip instead of playing over it.
  if (_numberOfPairsMatched == TotalNumberOfPairs) {
    allPairsMatchedEvent.Invoke();
    clip = allPairsMatchedClip.get();
  }
  Play(clip);
}

void MatchingMiniGame::OnWrongPairMatched() {
  wrongPairMatchedEvent.Invoke();
  Play(wrongPairMatchedClip.get());
}

void MatchingMiniGame::Play(engine::AudioClip* clip) {
  if (clip && _audioSource) _audioSource->PlayOneShot(engine::Ref<engine::AudioClip>(clip));
}

}  // namespace game::MavoBase::GameTemplates::Matching::Scripts
