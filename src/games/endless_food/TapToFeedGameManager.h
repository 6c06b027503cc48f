#pragma once
// Tap to feed: a character waits at the bottom while fruits or dishes float up, spinning; a tap
// sends one into its mouth and it eats. After a few spawns (and at least one tap) the character
// leaves and another comes. It never ends.
#include <string>
#include <vector>

#include "games/endless_food/TapToFeedObject.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/core.h"
#include "engine/render/particle_system.h"

namespace game::DarazerIzod::EndlessMiniGames::TapToFeed::Scripts {

class TapToFeedGameManager : public engine::Behaviour {
 public:
  struct Character {
    engine::Ref<engine::GameObject> Obj;
    engine::Ref<engine::Animator> Animator;
    std::string EatingStateName = "Eating";
  };

  std::vector<engine::Ref<engine::GameObject>> _backgrounds;
  // [0] goes with the dishes, [1] with the fruits.
  std::vector<engine::Ref<TapToFeedObject>> _tutorialObjects;
  std::vector<engine::Prefab> _fruitObjects, _foodObjects;
  std::vector<engine::Ref<engine::Transform>> _spawners;
  std::vector<Character> _characters;
  engine::Ref<engine::ParticleSystem> _eatingEffect;
  engine::Ref<engine::AudioClip> _tapSound, _eatingSound, _characterOutSound;
  std::vector<engine::Ref<engine::AudioClip>> _characterInSounds;
  float _spawnInterval = 1.5f;

  void SwitchCharacter();
  void StartSpawning();

  // For the tutorial and tests.
  int ActiveCharacterIndex() const { return _activeCharacterIndex; }
  int SwitchCharacterCounter() const { return _switchCharacterCounter; }
  int SpawnCounter() const { return _spawnCounter; }
  int ReleaseCounter() const { return _releaseCounter; }
  bool ObjectWasTapped() const { return _objectWasTapped; }
  size_t IdleCount() const { return _allTapToFeedObjects.size(); }
  const std::vector<TapToFeedObject*>& InUse() const { return _tapToFeedObjectsInUse; }
  // The set this game plays: true for the fruits.
  bool PlaysFruits() const { return _fruits; }
  // The tutorial object of the chosen set (null once eaten).
  TapToFeedObject* Tutorial() const;

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void InstantiateTapToFeedObjects(const std::vector<engine::Prefab>& templates);
  engine::Routine SpawnTapToFeedObjects();
  void SpawnTapToFeedObject();
  void ReleaseTapToFeedObject(TapToFeedObject* obj);
  void OnObjectTap();
  engine::Routine PlayEatingAnimation();
  void PlaySound(engine::AudioClip* clip);

  int _activeCharacterIndex = 0;
  int _switchCharacterCounter = 0;
  int _spawnCounter = 0;
  int _releaseCounter = 0;
  // Spawns of this turn skipped for want of an idle object: nothing of theirs comes back.
  int _skippedSpawns = 0;
  bool _objectWasTapped = false;
  bool _initialCharacterSwitch = false;
  bool _fruits = false;
  bool _tutorialPending = true;
  // Vectors rather than sets of pointers: a seeded run picks the same objects.
  std::vector<TapToFeedObject*> _allTapToFeedObjects;
  std::vector<TapToFeedObject*> _tapToFeedObjectsInUse;
  engine::ListenerToken _tapToken, _completeToken;
  engine::Coroutine _spawning;
};

}  // namespace game::DarazerIzod::EndlessMiniGames::TapToFeed::Scripts
