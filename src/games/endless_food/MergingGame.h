#pragma once
// The merging game: food of numbered levels lies on a grid; dropping one on another of the same
// level merges them: the one dropped on grows a level, the dragged one comes back elsewhere with
// a new level. Two of the top level complete the level: everything vanishes, the goal pictures
// celebrate, and the game ends or, endless, starts again from level 0. A looping hand shows the
// first merge.
#include <set>
#include <utility>
#include <vector>

#include "minigame/touch/Draggable.h"
#include "minigame/touch/SpriteRendererGroup.h"
#include "templates/helpers/RestrictMovement.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/core.h"
#include "engine/render/particle_system.h"
#include "engine/tween/tween.h"

namespace game::DarazerIzod::EndlessMiniGames::MergingGame::Scripts {

class MergeObject : public engine::Behaviour {
 public:
  static inline engine::Signal<MergeObject*, int> OnSetup;
  static inline engine::Signal<int> OnCorrectMatch;
  static inline engine::Signal<> OnIncorrectMatch;
  static inline engine::Signal<engine::Vector3> OnMergeComplete;
  static inline engine::Signal<> OnLastMatch;

  engine::Ref<MavoBase::GameTemplates::UtilityScripts::RestrictMovement> _restrictMovement;
  engine::Ref<MavoBase::GameUtils::Scripts::Draggable> _draggable;
  engine::Ref<MavoBase::GameUtils::Scripts::SpriteRendererGroup> _spriteRendererGroup;

  void SetupObject(int objectLevel);
  bool IsAtLastLevel() const;
  int Level() const { return _objectLevel; }
  // Draggable and not merging.
  bool Mergeable() const;

 protected:
  void OnEnable() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void OnPointerDown();
  void OnPointerUp();
  void HandleInteraction(MergeObject* other);
  void StopBeingDraggable();
  void SetMidpointBetweenInteractedTransform(engine::Transform* interactedTransform, bool isMatchingDraggable);
  void TweenTowardsMidpoint(std::function<void()> onComplete);
  void HandleThisDraggable();
  void HandleOtherDraggable();
  void SetSortingOrder(int offset);

  engine::Vector3 _initialDragPosition{0.0f};
  std::string _initialSortingLayer;
  bool _started = false;
  engine::Vector3 _midpointPosition{0.0f};
  int _objectLevel = 0;
  engine::Tween _pendingOrder;
  engine::ListenerToken _downToken, _upToken;
};

class MergeObjectSpawner : public engine::Behaviour {
 public:
  // In spawn order: each merge object and its level.
  static inline std::vector<std::pair<engine::Ref<MergeObject>, int>> MergeObjectsDictionary;
  static inline std::set<int> PossibleLevels;
  static inline std::vector<engine::Ref<engine::Transform>> SpawnPoints;
  static inline std::vector<engine::Ref<engine::Transform>> SpawnPointsInUse;
  static inline engine::Signal<> OnSpawnComplete;

  engine::Prefab _mergeObject;
  engine::Ref<engine::Transform> _spawnPointsHolder;
  std::vector<engine::Ref<engine::Transform>> _lastObjectsSpawnPoints;
  const std::vector<engine::Ref<engine::Transform>>& LastObjectsSpawnPoints() const { return _lastObjectsSpawnPoints; }

  // A free grid point at random, or the free one nearest the object; the object's current
  // parent is freed and the point taken. Null when none is free.
  static engine::Transform* GetRandomParent(engine::Transform* objectTransform);
  static engine::Transform* GetNearestParent(engine::Transform* objectTransform);
  // A level for an object coming back: one the others can pair with.
  static int GetRandomLevel(MergeObject* mergeObject);
  // The top level: the template's level pictures less one.
  int GetMaxLevel() const;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void BuildGrid();
  void SpawnAndSetupMergeObjects();
  void SetupLastObjects();
  static std::vector<engine::Transform*> GetPossibleParents();
  static void UpdateSpawnPointsInUse(engine::Transform* objectTransform, engine::Transform* newParent);
};

class MergingGameManager : public engine::Behaviour {
 public:
  static inline int CurrentLevel = 0;
  static inline int MaxLevel = 0;

  engine::Ref<MergeObjectSpawner> _spawner;
  bool _isEndless = true;
  bool _enableTutorial = true;
  engine::Ref<engine::Transform> _handTransform;
  engine::Ref<engine::ParticleSystem> _mergeParticleEffect, _lastMergeParticleEffect;
  engine::Ref<engine::AudioClip> _mergeSound, _lastMergeSound, _incorrectSound;
  engine::Event<> GameStart, GameComplete;

  bool TutorialOn() const { return _enableTutorial; }
  int LevelsCompleted() const { return _levelsCompleted; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void UpdateDictionary(MergeObject* mergeObject, int objectLevel);
  void IncreaseCurrentLevel(int objectLevel);
  void PlayMergeParticleEffect(engine::Vector3 pfxLocalPos);
  void PlayParticleEffect(engine::Vector3 pfxLocalPos, engine::ParticleSystem* particleEffect, engine::AudioClip* audioClip);
  void CompleteCurrentLevel();
  void StartTheGame();
  void PlaySound(engine::AudioClip* audioClip);
  void PlayIncorrectSound();

  std::vector<engine::ListenerToken> _tokens;
  engine::ListenerToken _setupToken, _correctToken, _incorrectToken, _mergeToken, _lastToken, _spawnToken;
  int _levelsCompleted = 0;
};

}  // namespace game::DarazerIzod::EndlessMiniGames::MergingGame::Scripts
