#pragma once
// Two columns of picture boxes; the child joins each box to its partner with a line. Counts the
// joined pairs and, on a MiniGame on the same object, ends it a second after the last one.
#include <string>
#include <vector>

#include "minigame/MiniGame.h"
#include "minigame/touch/SpriteRendererGroup.h"
#include "common/SingletonBehaviour.h"
#include "engine/audio/audio_source.h"
#include "engine/core/core.h"

namespace game::MavoBase::GameTemplates::Matching::Scripts {

class MatchingGameBox;
class MatchingGameTypeLoader;

class MatchingMiniGame : public Orbly::GameUtils::SingletonBehaviour<MatchingMiniGame> {
 public:
  // The connector line: an object holding a two-point LineRenderer, copied for every press.
  engine::Prefab connectorTemplate;
  engine::Ref<engine::AudioClip> correctPairMatchedClip;
  engine::Ref<engine::AudioClip> wrongPairMatchedClip;
  engine::Ref<engine::AudioClip> allPairsMatchedClip;
  engine::Ref<engine::AudioSource> _audioSource;
  engine::Event<> correctPairMatchedEvent;
  engine::Event<> wrongPairMatchedEvent;
  engine::Event<> allPairsMatchedEvent;
  // Box i of the left column pairs with box i of the right one.
  std::vector<engine::Ref<engine::GameObject>> leftColumnTransforms;
  std::vector<engine::Ref<engine::GameObject>> rightColumnTransforms;
  std::vector<engine::Ref<MatchingGameBox>> LeftColumnBoxes;
  std::vector<engine::Ref<MatchingGameBox>> RightColumnBoxes;
  std::string SelectedConnectorId;
  engine::Ref<MatchingGameBox> SelectedBox;
  int TotalNumberOfPairs = 0;
  int _numberOfPairsMatched = 0;
  std::vector<engine::Ref<MavoBase::GameUtils::Scripts::SpriteRendererGroup>> _spriteRendererGroups;
  bool AllDataLoaded = false;
  engine::Ref<MatchingGameTypeLoader> _gameTypeLoader;

  const engine::Prefab& ConnectorTemplate() const { return connectorTemplate; }

  void Awake() override;
  void Start() override;

  void OnCorrectPairMatched();
  void OnWrongPairMatched();
  // Fades the boxes in, a second after it is called.
  void OnGameInit();

 private:
  engine::Ref<MavoBase::Core::Scripts::MiniGame> _miniGame;
  engine::Routine StartRoutine();
  void InitializeColumns();
  void HookMiniGame();
  void Play(engine::AudioClip* clip);
};

}  // namespace game::MavoBase::GameTemplates::Matching::Scripts
