/*
 * Runs the endless turns: a character slides in, foods float up, and once enough have risen and
 * one was tapped the character is exchanged. Foods are pooled: a spawn moves one from the idle
 * list to the in-use list, and the static completion signal brings it back through
 * ReleaseTapToFeedObject. That release also decides when SwitchCharacter runs, by comparing the
 * counters that StartSpawning resets. The first arrival does not start the foods; the tap on the
 * tutorial food does.
 */
#include "games/endless_food/TapToFeedGameManager.h"

#include <algorithm>

#include "common/CollectionsExtension.h"
#include "common/extensions/BehaviourExtensions.h"
#include "services/core/PluginManager.h"
#include "engine/core/random.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween.h"

namespace game::DarazerIzod::EndlessMiniGames::TapToFeed::Scripts {

using namespace engine;
namespace BE = Library::Extensions::BehaviourExtensions;

void TapToFeedGameManager::Awake() {
  if (!_backgrounds.empty()) {
    for (auto& b : _backgrounds)
      if (b) b->SetActive(false);
    if (auto bg = Orbly::GameUtils::CollectionsExtension::GetRandomElement(_backgrounds)) bg->SetActive(true);
  }
  // The range excludes its upper end, so this is a choice of 0 or 1. It has to come before the
  // pool is filled and before Tutorial() is asked, since both depend on _fruits.
  _fruits = Random::Range(0, 2) == 1;
  InstantiateTapToFeedObjects(_fruits ? _fruitObjects : _foodObjects);
  for (auto& t : _tutorialObjects)
    if (t) t->gameObject()->SetActive(false);
}

void TapToFeedGameManager::Start() {
  if (TapToFeedObject* tutorial = Tutorial()) tutorial->gameObject()->SetActive(true);
  SwitchCharacter();
}

void TapToFeedGameManager::OnEnable() {
  // Both signals are static and shared by all foods, so the tokens are kept and removed in
  // OnDisable; otherwise the callbacks would still reach this manager while it is disabled.
  _tapToken = TapToFeedObject::OnTap.Add(this, [this] { OnObjectTap(); });
  _completeToken = TapToFeedObject::OnTweenComplete.Add(this, [this](TapToFeedObject* o) { ReleaseTapToFeedObject(o); });
}

void TapToFeedGameManager::OnDisable() {
  TapToFeedObject::OnTap.Remove(_tapToken);
  TapToFeedObject::OnTweenComplete.Remove(_completeToken);
}

TapToFeedObject* TapToFeedGameManager::Tutorial() const {
  const size_t index = _fruits ? 1 : 0;
  if (index >= _tutorialObjects.size()) return nullptr;
  return _tutorialObjects[index].get();
}

void TapToFeedGameManager::InstantiateTapToFeedObjects(const std::vector<Prefab>& templates) {
  for (const Prefab& p : templates) {
    GameObject* g = Instantiate(p, transform());
    if (!g) continue;
    g->SetActive(false);
    if (auto* o = g->GetComponent<TapToFeedObject>()) _allTapToFeedObjects.push_back(o);
  }
}

void TapToFeedGameManager::PlaySound(AudioClip* clip) {
  if (!clip) return;
  if (auto* plugin = PluginManager::Instance()) plugin->PlaySound(clip);
}

void TapToFeedGameManager::SwitchCharacter() {
  const int count = static_cast<int>(_characters.size());
  // With a single character the loop below could never find a different index and would not end.
  if (count < 2) return;
  int next = _activeCharacterIndex;
  while (next == _activeCharacterIndex) next = Random::Range(0, count);

  if (GameObject* out = _characters[static_cast<size_t>(_activeCharacterIndex)].Obj.get()) {
    Ref<GameObject> ref = out;
    tween::Kill(out->transform());
    tween::LocalMoveY(out->transform(), -6.5f, 0.5f).OnComplete([ref] {
      if (ref) ref->SetActive(false);
    });
    PlaySound(_characterOutSound.get());
  }

  _activeCharacterIndex = next;
  GameObject* in = _characters[static_cast<size_t>(next)].Obj.get();
  if (!in) return;
  in->SetActive(true);
  auto* group = in->GetComponent<SortingGroup>();
  if (group) group->set_enabled(true);
  if (!_characterInSounds.empty()) PlaySound(Orbly::GameUtils::CollectionsExtension::GetRandomElement(_characterInSounds).get());
  Ref<SortingGroup> groupRef = group;
  tween::Kill(in->transform());
  tween::LocalMoveY(in->transform(), 0.0f, 0.5f).OnComplete([this, groupRef] {
    if (groupRef) groupRef->set_enabled(false);
    // Between 3 and 9 spawns for the coming turn, set before StartSpawning because its loop reads
    // it.
    _switchCharacterCounter = Random::Range(3, 10);
    if (!_initialCharacterSwitch)
      _initialCharacterSwitch = true;
    else
      StartSpawning();
  });
}

void TapToFeedGameManager::StartSpawning() {
  _objectWasTapped = false;
  _spawnCounter = 0;
  _releaseCounter = 0;
  _skippedSpawns = 0;
  if (_spawning) StopCoroutine(_spawning);
  _spawning = StartCoroutine(SpawnTapToFeedObjects());
}

Routine TapToFeedGameManager::SpawnTapToFeedObjects() {
  // With a target of 4, an interval of 1.5 and a tap along the way, foods rise at 0, 1.5, 3 and
  // 4.5 seconds and the loop ends at 6, on the check after the last wait. Without a tap it goes on
  // spawning past the target.
  while (!(_spawnCounter >= _switchCharacterCounter && _objectWasTapped)) {
    SpawnTapToFeedObject();
    ++_spawnCounter;
    co_await WaitForSeconds(_spawnInterval);
  }
}

void TapToFeedGameManager::SpawnTapToFeedObject() {
  if (_allTapToFeedObjects.empty() || _spawners.empty()) {
    ++_skippedSpawns;
    return;
  }
  const size_t pick = static_cast<size_t>(Random::Range(0, static_cast<int>(_allTapToFeedObjects.size())));
  TapToFeedObject* o = _allTapToFeedObjects[pick];
  Transform* spawner = Orbly::GameUtils::CollectionsExtension::GetRandomElement(_spawners).get();
  if (!spawner) {
    ++_skippedSpawns;
    return;
  }
  _allTapToFeedObjects.erase(_allTapToFeedObjects.begin() + static_cast<std::ptrdiff_t>(pick));
  o->transform()->SetParent(spawner, false);
  // A reused food still has the position and angle of its last flight. Both are cleared before
  // activation, because OnEnable starts the rise from wherever the food is then.
  o->transform()->set_localPosition({0, 0, 0});
  o->transform()->set_localEulerAngles({0, 0, 0});
  o->gameObject()->SetActive(true);
  _tapToFeedObjectsInUse.push_back(o);
}

void TapToFeedGameManager::ReleaseTapToFeedObject(TapToFeedObject* obj) {
  auto it = std::find(_tapToFeedObjectsInUse.begin(), _tapToFeedObjectsInUse.end(), obj);
  if (it == _tapToFeedObjectsInUse.end()) return;  // not one of this game's
  ++_releaseCounter;
  obj->gameObject()->SetActive(false);
  obj->transform()->SetParent(transform(), false);
  _tapToFeedObjectsInUse.erase(it);
  _allTapToFeedObjects.push_back(obj);
  if (_spawnCounter < _switchCharacterCounter) return;
  if (!_objectWasTapped) {
    // Nothing has been tapped this turn, so the turn grows: with 5 spawns and a target of 5 the
    // target becomes 6 and another food must rise.
    ++_switchCharacterCounter;
    return;
  }
  // Skipped spawns count towards the turn but release nothing: without them here the turn
  // would wait for ever for objects that never rose.
  if (_releaseCounter + _skippedSpawns >= _spawnCounter) BE::Invoke(this, [this] { SwitchCharacter(); }, 2.0f);
}

void TapToFeedGameManager::OnObjectTap() {
  _objectWasTapped = true;
  PlaySound(_tapSound.get());
  StartCoroutine(PlayEatingAnimation());
  TapToFeedObject* tutorial = Tutorial();
  if (_tutorialPending && tutorial && tutorial->gameObject()->activeInHierarchy()) {
    // The tutorial's food was tapped: the turns begin once it is eaten.
    _tutorialPending = false;
    // StartSpawning also clears _objectWasTapped, so the tutorial's tap does not count for the
    // first turn.
    BE::Invoke(this, [this] { StartSpawning(); }, 1.0f);
  }
}

Routine TapToFeedGameManager::PlayEatingAnimation() {
  const Character& c = _characters[static_cast<size_t>(_activeCharacterIndex)];
  // Copied before the first wait, so the later steps keep to the character that was fed even if
  // the turn changes meanwhile.
  Ref<Animator> animator = c.Animator;
  if (animator) {
    animator->set_speed(0.5f);
    // Starting at time 0 replays the bite from its beginning when taps follow each other quickly.
    animator->Play(c.EatingStateName, 0, 0.0f);
  }
  co_await WaitForSeconds(0.2f);
  if (auto* plugin = PluginManager::Instance()) plugin->StopSound();
  PlaySound(_eatingSound.get());
  if (animator) animator->set_speed(1.0f);
  co_await WaitForSeconds(0.25f);
  if (auto* fx = _eatingEffect.get()) fx->Play();
}

}  // namespace game::DarazerIzod::EndlessMiniGames::TapToFeed::Scripts
