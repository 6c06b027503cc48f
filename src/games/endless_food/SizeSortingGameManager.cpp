/*
 * Runs the sorting rounds on pooled objects. Start fills the pools and opens the first round,
 * which picks a food, then two characters that take over its crumb colours and type. A portion
 * dropped on a character travels from the container's event to the feeding step, which counts it;
 * the second one sends both characters away, and the end of the right one's exit opens the next
 * round. Since objects come back in later rounds, the setup steps must undo whatever the last
 * round left on them.
 */
#include "games/endless_food/SizeSortingGameManager.h"

#include <stdexcept>

#include "common/extensions/BehaviourExtensions.h"
#include "minigame/touch/Draggable.h"
#include "services/core/PluginManager.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/tween/tween.h"

namespace game::DarazerIzod::EndlessMiniGames::SizeSorting::Scripts {

using namespace engine;
using MavoBase::GameUtils::Scripts::Draggable;
using SizeSorting::FoodType;
using SizeSorting::Size;

// --- SizeSortingCharacter ---

void SizeSortingCharacter::Awake() { _animator = GetComponentInChildren<Animator>(); }

// Pooled characters are switched on again in later rounds, so the crumbs are stopped here and fall
// only when the character eats.
void SizeSortingCharacter::OnEnable() {
  for (auto& fx : _mouthCrumEffectList)
    if (fx) fx->Stop();
}

void SizeSortingCharacter::UpdateColorOfMouthCrumEffect(Color min, Color max) {
  // Crumbs are drawn opaque whatever alpha the food's colours carry. The colours are copies, so
  // the pool keeps its own values.
  min.a = max.a = 1.0f;
  for (auto& fx : _mouthCrumEffectList)
    if (fx) fx->main.startColor = MinMaxGradient(min, max);
}

void SizeSortingCharacter::PlayCharacterAnimation() {
  if (auto* animator = _animator.get()) animator->Play(_eatingAnimStateName, 0, 0.0f);
  for (auto& fx : _mouthCrumEffectList)
    if (fx) fx->Play();
}

// --- SizeSortingGameManager ---

namespace {
// A food template may carry its drag part on the root or on a child; the root wins. Null in gives
// null out.
Draggable* DraggableOf(GameObject* g) {
  if (!g) return nullptr;
  if (auto* d = g->GetComponent<Draggable>()) return d;
  return g->GetComponentInChildren<Draggable>();
}
}  // namespace

void SizeSortingGameManager::Awake() {
  Transform* bg = _bgSpriteParent.get();
  if (!bg || bg->childCount() == 0) return;
  // One draw serves both lists, so background and table must be stored in the same order: pick 1
  // shows the second of each. The upper bound is not drawn. With no backgrounds the method has
  // already returned, and the tables stay as they were built.
  const int pick = Random::Range(0, bg->childCount());
  for (int i = 0; i < bg->childCount(); ++i) bg->GetChild(i)->gameObject()->SetActive(i == pick);
  if (Transform* table = _tableSpriteParent.get())
    for (int i = 0; i < table->childCount(); ++i) table->GetChild(i)->gameObject()->SetActive(i == pick);
}

void SizeSortingGameManager::Start() {
  // Looked up on the manager's own object, so the sound handler has to sit there too.
  _cookingSoundsHandler = GetComponent<CookingSoundsHandler>();
  InitializeGame();
}

// Makes two copies of each food, small and big, both hidden until their round. With fewer than two
// places the pool stays empty, and then no round starts.
void SizeSortingGameManager::InitializeFoodPool() {
  Transform* places = _foodSpawnPoints.get();
  if (!places || places->childCount() < 2) {
    log::Error("SizeSorting: the table needs two food places");
    return;
  }
  for (const SizeSorting::Food& f : _foodItems) {
    PooledFood p;
    p.small = Instantiate(f.Template, places->GetChild(0));
    p.big = Instantiate(f.Template, places->GetChild(1));
    for (GameObject* g : {p.small.get(), p.big.get()})
      if (g) g->SetActive(false);
    p.min = f.MouthCrumColorMinGradient;
    p.max = f.MouthCrumColorMaxGradient;
    p.type = f.foodType;
    _foodPool.push_back(p);
  }
}

void SizeSortingGameManager::InitializeCharacterPool() {
  Transform* points = _characterSpawnPoints.get();
  if (!points || points->childCount() < 2) {
    log::Error("SizeSorting: the characters need a left and a right point");
    return;
  }
  // Each prefab gives a left and a right copy, so an entry can play either side without being
  // moved or resized from the other role.
  for (const Prefab& p : _characters) {
    PooledCharacter c;
    for (auto [side, slot] : {std::pair{0, &c.left}, std::pair{1, &c.right}}) {
      GameObject* g = Instantiate(p, points->GetChild(side));
      if (!g) continue;
      g->SetActive(false);
      // Named by role: a script finds the big character as the child sees it.
      g->set_name(side == 0 ? "BigCharacter" : "SmallCharacter");
      *slot = g->GetComponent<SizeSortingCharacter>();
    }
    _characterPool.push_back(c);
  }
}

// The pools are filled only while empty, so later rounds reuse the same objects. Two characters
// are the minimum because the right one is drawn until it differs from the left; with a single
// entry that loop would not end. The food goes first, since its colours and type are passed on to
// the characters.
void SizeSortingGameManager::InitializeGame() {
  if (_foodPool.empty()) InitializeFoodPool();
  if (_characterPool.empty()) InitializeCharacterPool();
  if (_foodPool.empty() || _characterPool.size() < 2) return;
  Color min, max;
  const FoodType type = GetFoodItemFromPool(min, max);
  GetCharacterFromPool(min, max, type);
}

FoodType SizeSortingGameManager::GetFoodItemFromPool(Color& minColor, Color& maxColor) {
  // Foods come in list order and start over: with six foods, a counter of 7 gives entry 1.
  _foodIndex = _counterFood % static_cast<int>(_foodPool.size());
  ++_counterFood;
  PooledFood& p = _foodPool[static_cast<size_t>(_foodIndex)];
  Transform* places = _foodSpawnPoints.get();
  // The big portion changes sides from round to round, so the place alone does not give the answer
  // away: the first round puts it at place 0, the second at place 1.
  const bool even = _spawnedFoodCount % 2 == 0;
  ++_spawnedFoodCount;
  _smallFood = p.small;
  _bigFood = p.big;
  SetupFoodItem(p.small.get(), Size::Small, places->GetChild(even ? 1 : 0));
  SetupFoodItem(p.big.get(), Size::Big, places->GetChild(even ? 0 : 1));
  minColor = p.min;
  maxColor = p.max;
  return p.type;
}

// Brings a used portion back to its starting state. An eaten one may still be shrunk and parented
// to the mouth that took it, so tweens, parent, position, turn and scale are all reset before it
// is shown.
void SizeSortingGameManager::SetupFoodItem(GameObject* foodItem, Size objSize, Transform* parent) {
  if (!foodItem) return;
  Transform* t = foodItem->transform();
  tween::Kill(t);
  t->SetParent(parent, false);
  const bool big = objSize == Size::Big;
  const float scale = big ? _bigScale : _smallScale;
  foodItem->set_name(big ? "BigFood" : "SmallFood");
  Draggable* drag = DraggableOf(foodItem);
  if (drag) {
    // These words must be the same as the ones given to the containers in SetupCharacter, as the
    // match decides who may eat what.
    drag->SetTagToCompare(big ? "big" : "small");
    // Locked while it grows from zero; the end of the scale tween unlocks it.
    drag->SetIsDraggable(false);
  }
  t->set_localPosition({0, 0, 0});
  t->set_localEulerAngles({0, 0, 0});
  t->set_localScale({0, 0, 1});
  foodItem->SetActive(true);
  if (big) tween::LocalMoveY(t, 0.5f, 0.1f);
  Ref<Draggable> dragRef = drag;
  // Runs for each portion by itself, so a full round sends the spawn event twice.
  tween::Scale(t, {scale, scale, 1}, 0.75f).OnComplete([this, dragRef] {
    OnFoodItemSpawned.Invoke();
    if (dragRef) dragRef->SetIsDraggable(true);
  });
}

// Draws until the value differs from the last one kept; starting at the old value forces at least
// one draw. The range must hold some other value. As the stored value begins at 0, entry 0 is not
// on the left in the first round, and with two entries the left side goes 1, 0, 1.
int SizeSortingGameManager::GetNonRepeatingRandomInt(int min, int max) const {
  int v = _prevRandomValue;
  while (v == _prevRandomValue) v = Random::Range(min, max);
  return v;
}

void SizeSortingGameManager::GetCharacterFromPool(Color minColor, Color maxColor, FoodType foodType) {
  const int n = static_cast<int>(_characterPool.size());
  _leftIndex = GetNonRepeatingRandomInt(0, n);
  // Only the left pick is remembered. The right one must differ from the left of this round, but
  // may be the same as in the round before.
  _prevRandomValue = _leftIndex;
  _rightIndex = _leftIndex;
  while (_rightIndex == _leftIndex) _rightIndex = Random::Range(0, n);
  _leftCharacter = _characterPool[static_cast<size_t>(_leftIndex)].left;
  _rightCharacter = _characterPool[static_cast<size_t>(_rightIndex)].right;
  for (SizeSortingCharacter* c : {_leftCharacter.get(), _rightCharacter.get()})
    if (c) c->UpdateColorOfMouthCrumEffect(minColor, maxColor);
  SetupCharacter(_leftCharacter.get(), Size::Big, foodType);
  SetupCharacter(_rightCharacter.get(), Size::Small, foodType);
}

void SizeSortingGameManager::SetupCharacter(SizeSortingCharacter* character, Size objSize, FoodType foodType) {
  if (!character) return;
  const bool big = objSize == Size::Big;
  const float scale = big ? _bigScale : _smallScale;
  Transform* t = character->transform();
  t->set_localScale({scale, scale, 1});
  if (auto* container = character->FeedContainer()) {
    container->SetTagToCompare(big ? "big" : "small");
    // The token is kept by side, so that the end of the round can take this listener off. Left on,
    // a character picked again would report one portion twice.
    Ref<SizeSortingCharacter> ref = character;
    (big ? _leftToken : _rightToken) = container->onHandleInteraction.AddListener(this, [this, ref, foodType](Transform* item) {
      // A portion eaten stays eaten: it cannot be dragged out of the mouth.
      if (Draggable* d = item ? DraggableOf(item->gameObject()) : nullptr) d->SetIsDraggable(false);
      if (ref) OnFed(ref.get(), foodType);
    });
  }
  character->gameObject()->SetActive(true);
  tween::Kill(t);
  // Height 0 is measured from the spawn point. The enter event is sent by both characters, while
  // the exit event comes from the right one alone.
  tween::LocalMoveY(t, 0.0f, 0.75f).OnStart([this] { OnCharacterEnter.Invoke(); });
}

void SizeSortingGameManager::OnFed(SizeSortingCharacter* character, FoodType foodType) {
  character->PlayCharacterAnimation();
  if (auto* plugin = PluginManager::Instance()) plugin->StopSound();
  PlayEatingSound(foodType);
  ++_foodEaten;
  CheckCountForFoodEaten();
}

// The names must match those of the sound assets exactly. A food left at type None throws here,
// before its portion is counted; without a handler the method returns before the type is looked
// at.
void SizeSortingGameManager::PlayEatingSound(FoodType foodType) {
  CookingSoundsHandler* sounds = _cookingSoundsHandler.get();
  if (!sounds) {
    log::Error("Cooking Sounds Handler not found.");
    return;
  }
  switch (foodType) {
    case FoodType::Fruits:
      sounds->PlaySound("Fruit Eating");
      return;
    case FoodType::Food:
      sounds->PlaySound("EatingYum");
      return;
    case FoodType::None:
      break;
  }
  throw std::invalid_argument("Undefined Food Type");
}

// The first portion brings the count to 1 and nothing happens; the second ends the round. The
// listeners go at once, not after the exit, so nothing is counted during the delay.
void SizeSortingGameManager::CheckCountForFoodEaten() {
  if (_foodEaten < 2) return;
  _foodEaten = 0;
  if (SizeSortingCharacter* l = _leftCharacter.get())
    if (auto* c = l->FeedContainer()) c->onHandleInteraction.RemoveListener(_leftToken);
  if (SizeSortingCharacter* r = _rightCharacter.get())
    if (auto* c = r->FeedContainer()) c->onHandleInteraction.RemoveListener(_rightToken);
  if (SizeSortingCharacter* l = _leftCharacter.get()) {
    Ref<GameObject> g = l->gameObject();
    tween::LocalMoveY(l->transform(), _characterExitEndPoint, 0.5f).SetDelay(_characterExitDelay).OnComplete([g] {
      if (g) g->SetActive(false);
    });
  }
  // The right character keeps the time for both: with the default delay of 3.0 and a move of 0.5,
  // the next round begins 3.5 seconds after the second portion.
  if (SizeSortingCharacter* r = _rightCharacter.get()) {
    Ref<GameObject> g = r->gameObject();
    tween::LocalMoveY(r->transform(), _characterExitEndPoint, 0.5f)
        .SetDelay(_characterExitDelay)
        .OnStart([this] { OnCharacterExit.Invoke(); })
        .OnComplete([this, g] {
          // Hidden before the next round is set up, because that round may pick this very object
          // again, and hiding it afterwards would remove a character that has just come in.
          if (g) g->SetActive(false);
          InitializeGame();
        });
  }
}

}  // namespace game::DarazerIzod::EndlessMiniGames::SizeSorting::Scripts
